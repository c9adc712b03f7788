package tovin.debugger;

import com.sun.jdi.Bootstrap;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;

/**
 * The helper proper, once the debug interface is known to be there. Three threads feed one
 * queue of tasks: standard input (Tovin's commands), the listener (the program's connection)
 * and the program's events. The main thread runs the tasks in order, so the session's state
 * is only ever touched by one thread.
 */
public final class Helper {
    private Helper() {}

    public static void run(Lines out) throws InterruptedException {
        BlockingQueue<Runnable> tasks = new LinkedBlockingQueue<>();
        Session session = new Session(out, tasks);
        Listener listener;
        try {
            listener = new Listener(out,
                    socket -> tasks.add(() -> session.connect(socket)),
                    why -> tasks.add(() -> session.fail("timeout", why)));
        } catch (IOException e) {
            session.fail("listen-failed", "Cannot listen on 127.0.0.1: " + e.getMessage());
            return;
        }
        session.listenWith(listener);
        out.send("listening", listener.port());
        out.flush();
        daemon("tovin-debugger-listener", listener).start();
        // While the program's JVM starts, load what its connection will need.
        daemon("tovin-debugger-warm-up", Helper::warmUp).start();
        daemon("tovin-debugger-commands", () -> readCommands(tasks, session)).start();
        for (;;) {
            tasks.take().run();
            out.flush();
        }
    }

    private static void readCommands(BlockingQueue<Runnable> tasks, Session session) {
        try (BufferedReader in = new BufferedReader(
                new InputStreamReader(System.in, StandardCharsets.UTF_8))) {
            for (String line = in.readLine(); line != null; line = in.readLine()) {
                String command = line;
                tasks.add(() -> session.command(command));
            }
        } catch (IOException e) {
            // Treated as the end of input: Tovin cannot reach the helper any more.
        }
        tasks.add(session::inputEnded);
    }

    private static void warmUp() {
        ProcessTree.warmUp();
        Bootstrap.virtualMachineManager();
    }

    static Thread daemon(String name, Runnable body) {
        Thread thread = new Thread(body, name);
        thread.setDaemon(true);
        return thread;
    }
}
