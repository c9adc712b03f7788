package tovin.debugger;

import com.sun.jdi.connect.spi.ClosedConnectionException;
import com.sun.jdi.connect.spi.Connection;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * The program's debug connection, handed to the debug interface as a Connection of our own:
 * the helper accepts the socket itself (to check whose it is), so the JDK's socket transport,
 * which would accept anyone, is not used. Packets are framed by their 4-byte length.
 */
final class JdwpConnection extends Connection {
    private static final byte[] HELLO = "JDWP-Handshake".getBytes(StandardCharsets.US_ASCII);
    private static final int HANDSHAKE_MILLIS = 10_000;

    private final Socket socket;
    private final DataInputStream in;
    private final OutputStream out;
    private final Object readLock = new Object();
    private final Object writeLock = new Object();
    private volatile boolean open = true;

    private JdwpConnection(Socket socket) throws IOException {
        this.socket = socket;
        this.in = new DataInputStream(socket.getInputStream());
        this.out = socket.getOutputStream();
    }

    /**
     * Does the handshake on a freshly accepted socket: the debugger speaks first and the
     * program answers with the same 14 bytes, whichever side connected.
     */
    static JdwpConnection handshake(Socket socket) throws IOException {
        socket.setTcpNoDelay(true);
        socket.setSoTimeout(HANDSHAKE_MILLIS);
        JdwpConnection connection = new JdwpConnection(socket);
        connection.out.write(HELLO);
        connection.out.flush();
        byte[] answer = new byte[HELLO.length];
        connection.in.readFully(answer);
        if (!Arrays.equals(answer, HELLO)) {
            socket.close();
            throw new IOException("the program answered the handshake with something else");
        }
        socket.setSoTimeout(0);
        return connection;
    }

    @Override
    public byte[] readPacket() throws IOException {
        synchronized (readLock) {
            if (!open) {
                throw new ClosedConnectionException();
            }
            int length;
            try {
                length = in.readInt();
            } catch (EOFException e) {
                return new byte[0];  // The interface's sign for the end of the stream.
            } catch (IOException e) {
                throw open ? e : new ClosedConnectionException();
            }
            if (length < 11) {
                throw new IOException("a debug packet of length " + length);
            }
            byte[] packet = new byte[length];
            packet[0] = (byte) (length >>> 24);
            packet[1] = (byte) (length >>> 16);
            packet[2] = (byte) (length >>> 8);
            packet[3] = (byte) length;
            try {
                in.readFully(packet, 4, length - 4);
            } catch (IOException e) {
                throw open ? e : new ClosedConnectionException();
            }
            return packet;
        }
    }

    @Override
    public void writePacket(byte[] packet) throws IOException {
        if (packet.length < 11) {
            throw new IllegalArgumentException("a packet is at least 11 bytes");
        }
        int length = ((packet[0] & 0xff) << 24) | ((packet[1] & 0xff) << 16)
                | ((packet[2] & 0xff) << 8) | (packet[3] & 0xff);
        if (length < 11 || length > packet.length) {
            throw new IllegalArgumentException("a packet's length field does not fit it");
        }
        synchronized (writeLock) {
            if (!open) {
                throw new ClosedConnectionException();
            }
            out.write(packet, 0, length);
            out.flush();
        }
    }

    @Override
    public void close() throws IOException {
        open = false;
        socket.close();
    }

    @Override
    public boolean isOpen() {
        return open;
    }
}
