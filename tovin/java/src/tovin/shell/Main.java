package tovin.shell;

import java.io.IOException;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The shell's helper: Tovin runs "java -cp <folder> tovin.shell.Main [REMOTE-JVM-OPTION...]"
 * under its supervisor and talks to it one line per command and answer (see Fields).
 *
 * <pre>
 *   folder PATH               the classes the snippets use (empty: none)
 *   eval ID INPUT             -> [out|err ID TEXT]... [cut ID] result lines... done ID ok|stopped|ended
 *   complete ID INPUT         -> completeness ID COMPLETENESS
 *   suggest ID INPUT CARET    -> suggestions ID ANCHOR COUNT, then suggestion ID TEXT SMART SIGNATURES...
 *   memory ID                 -> snapshot ID, the debugger's memory lines, end
 *   reset                     -> fresh reset
 *   stop                      the running snippet is stopped (at once, not in turn)
 * </pre>
 *
 * Result lines: value ID WHAT NAME TYPE VALUE ACTION UNRESOLVED, declared ID WHAT NAME
 * PARAMETERS ACTION UNRESOLVED, statement ID, error ID SEVERITY LINE COLUMN LENGTH MESSAGE,
 * exception ID CLASS MESSAGE TRACE, unresolved ID NAME MISSING. A fresh shell says
 * "fresh REASON" (start, reset, exit, folder). Everything but stop runs in turn on one thread.
 */
public final class Main {
    private Main() {}

    public static void main(String[] args) throws IOException {
        Lines lines = new Lines();
        // Nothing but the protocol may reach Tovin on standard output.
        PrintStream stray = System.err;
        System.setOut(stray);
        List<String> remoteOptions = new ArrayList<>(List.of(args));
        remoteOptions.add(0, System.getProperty("java.class.path"));
        remoteOptions.add(0, "-cp");
        Session session = new Session(lines, remoteOptions);
        ExecutorService turns = Executors.newSingleThreadExecutor(task -> {
            Thread thread = new Thread(null, task, "tovin-shell", 16L << 20);
            thread.setDaemon(true);
            return thread;
        });
        lines.send("ready", Runtime.version().toString());
        tidyWhenIdle(turns);
        turns.execute(() -> guarded(lines, "", () -> session.fresh("start")));
        for (List<String> fields; (fields = lines.receive()) != null;) {
            List<String> command = fields;
            lastRequest = System.nanoTime();
            String kind = command.get(0);
            if (kind.equals("stop")) {
                session.stop();
            } else if (kind.equals("folder") && command.size() == 2) {
                turns.execute(() -> guarded(lines, "", () -> session.folder(command.get(1))));
            } else if (kind.equals("eval") && command.size() == 3) {
                long id = Long.parseLong(command.get(1));
                session.evaluationAsked();
                turns.execute(() -> {
                    if (!guarded(lines, command.get(1), () -> session.evaluate(id, command.get(2)))) {
                        // The evaluation is over all the same, and the shell may be broken.
                        lines.send("done", id, "ended");
                        guarded(lines, "", () -> session.fresh("exit"));
                    }
                });
            } else if (kind.equals("complete") && command.size() == 3) {
                long id = Long.parseLong(command.get(1));
                turns.execute(() -> guarded(lines, command.get(1), () -> session.completeness(id, command.get(2))));
            } else if (kind.equals("suggest") && command.size() == 4) {
                long id = Long.parseLong(command.get(1));
                int caret = Integer.parseInt(command.get(3));
                turns.execute(() -> guarded(lines, command.get(1), () -> session.suggest(id, command.get(2), caret)));
            } else if (kind.equals("memory") && command.size() == 2) {
                long id = Long.parseLong(command.get(1));
                turns.execute(() -> guarded(lines, command.get(1), () -> session.memory(id)));
            } else if (kind.equals("reset")) {
                turns.execute(() -> guarded(lines, "", () -> session.fresh("reset")));
            } else {
                lines.send("failed", command.size() > 1 ? command.get(1) : "", "bad command " + kind);
            }
        }
        // Tovin has gone: the snippets' JVM goes with the shell.
        session.close();
        System.exit(0);
    }

    /** When a request last came in, in System.nanoTime's units. */
    private static volatile long lastRequest = System.nanoTime();
    private static final long IDLE_NANOS = 1_500_000_000L;

    /**
     * A second and a half after the last request, the compiler's garbage goes back to the
     * system (the heap is given back after a collection), so that the shell is small at rest;
     * the collection runs in turn, never during a snippet.
     */
    private static void tidyWhenIdle(ExecutorService turns) {
        Thread tidier = new Thread(() -> {
            long tidied = lastRequest;
            for (;;) {
                try {
                    Thread.sleep(500);
                } catch (InterruptedException e) {
                    return;
                }
                long last = lastRequest;
                if (last != tidied && System.nanoTime() - last > IDLE_NANOS) {
                    tidied = last;
                    turns.execute(System::gc);
                }
            }
        }, "tovin-shell-tidy");
        tidier.setDaemon(true);
        tidier.start();
    }

    /** A fault of ours answers the command that met it, and the helper goes on. */
    private static boolean guarded(Lines lines, String id, Runnable task) {
        try {
            task.run();
            return true;
        } catch (RuntimeException | Error e) {
            lines.send("failed", id, String.valueOf(e));
            return false;
        }
    }
}
