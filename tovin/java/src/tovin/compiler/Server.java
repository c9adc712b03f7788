package tovin.compiler;

import java.io.IOException;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * Reads requests until Tovin closes the input. Compiles run one after another on a thread of
 * their own and checks on another, so a compile never waits behind a check.
 *
 * <pre>
 *   compile ID ARG...                  -> compiled ID EXIT BASE64-ERROR-OUTPUT | refused ID WHY
 *   check ID PATH LINT TEXT [PATH TEXT]... -> checked ID [KIND LINE COLUMN END MESSAGE]... | refused ID WHY
 *   debug                              -> this JVM is the debug helper from now on
 * </pre>
 */
final class Server {
    /** javac recurses over deep expressions; a thread's stack is only reserved, not used. */
    private static final long STACK_BYTES = 16L << 20;

    private Server() {}

    public static void run(Lines lines) throws IOException {
        ExecutorService compiles = Executors.newSingleThreadExecutor(Server::worker);
        ExecutorService checks = Executors.newSingleThreadExecutor(Server::worker);
        lines.send("ready", Runtime.version().toString(), Path.of("").toAbsolutePath().toString());
        for (List<String> read; (read = lines.receive()) != null;) {
            List<String> fields = read;
            String kind = fields.get(0);
            if (kind.equals("compile") && fields.size() >= 2) {
                compiles.execute(() -> Compile.run(fields.get(1), fields.subList(2, fields.size()), lines));
            } else if (kind.equals("check") && fields.size() >= 5 && fields.size() % 2 == 1) {
                checks.execute(() -> Check.run(fields, lines));
            } else if (kind.equals("debug")) {
                becomeDebugHelper(compiles, checks);
                return;
            } else {
                lines.send("refused", fields.size() >= 2 ? fields.get(1) : "", "bad request " + kind);
            }
        }
        System.exit(0);
    }

    /**
     * This JVM, already up, becomes the debugger's helper for a session, so that Tovin keeps
     * one helper waiting rather than two. What runs is finished first; Tovin sends the helper
     * nothing until it says it is ready, so no command is left in this reader's buffer.
     */
    private static void becomeDebugHelper(ExecutorService compiles, ExecutorService checks) {
        compiles.shutdown();
        checks.shutdown();
        try {
            compiles.awaitTermination(30, TimeUnit.SECONDS);
            checks.awaitTermination(30, TimeUnit.SECONDS);
            // Loaded by name: its classes come from the debug helper's own folder.
            Class.forName("tovin.debugger.Main")
                    .getMethod("main", String[].class)
                    .invoke(null, (Object) new String[0]);
        } catch (InterruptedException | ReflectiveOperationException e) {
            System.out.println("error\tinternal\t" + e);
            System.out.flush();
            System.exit(Main.EXIT_FAILED);
        }
    }

    private static Thread worker(Runnable task) {
        Thread thread = new Thread(null, task, "worker", STACK_BYTES);
        thread.setDaemon(true);
        return thread;
    }

    /** Gives a finished request's garbage back, so that the helper is small at rest. */
    static void tidyUp() {
        System.gc();
    }
}
