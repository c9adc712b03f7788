package tovin.debugger;

import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.net.SocketTimeoutException;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.function.Consumer;

/**
 * Waits on 127.0.0.1 for the student's program to connect. Nothing is accepted before Tovin
 * has said which process tree the program runs in; a connection from outside that tree is
 * closed at once, and after the program's own the listening socket is closed, so the kernel
 * turns every later one away.
 */
final class Listener implements Runnable {
    /** How long the program may take to connect, from the moment Tovin says whom to expect. */
    static final long CONNECT_MILLIS = 30_000;

    private final ServerSocket server;
    private final Lines out;
    private final Consumer<Socket> onProgram;
    private final Consumer<String> onTimeout;
    /** The pid of "expect", completed once by the command thread. */
    private final CompletableFuture<Long> expected = new CompletableFuture<>();

    Listener(Lines out, Consumer<Socket> onProgram, Consumer<String> onTimeout)
            throws IOException {
        this.out = out;
        this.onProgram = onProgram;
        this.onTimeout = onTimeout;
        server = new ServerSocket();
        server.bind(new InetSocketAddress(InetAddress.getByAddress(new byte[] {127, 0, 0, 1}), 0));
    }

    int port() {
        return server.getLocalPort();
    }

    /** False when a pid was given already. */
    boolean expect(long pid) {
        return expected.complete(pid);
    }

    void close() {
        try {
            server.close();
        } catch (IOException e) {
            // Closing is all we wanted; the listener thread ends either way.
        }
    }

    @Override
    public void run() {
        try {
            // A helper started ahead of Debug waits here for as long as Tovin keeps it; the end
            // of its input ends it.
            long pid = expected.get();
            long deadline = System.currentTimeMillis() + CONNECT_MILLIS;
            for (;;) {
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) {
                    throw new SocketTimeoutException();
                }
                server.setSoTimeout((int) left);
                Socket socket = server.accept();
                if (ProcessTree.connectionComesFrom(pid, socket.getPort(), port())) {
                    close();
                    onProgram.accept(socket);
                    return;
                }
                socket.close();
                out.send("refused", "a connection from port " + socket.getPort()
                                    + " that does not belong to the program");
                out.flush();
            }
        } catch (SocketTimeoutException e) {
            close();
            onTimeout.accept("The program did not connect within " + CONNECT_MILLIS / 1000
                             + " seconds.");
        } catch (IOException | InterruptedException | ExecutionException e) {
            // Closed by the session (the helper is ending); nothing to wait for any more.
        }
    }
}
