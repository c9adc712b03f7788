package tovin.shell;

import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;

/**
 * One of a snippet's output streams (System.out or System.err), sent to Tovin as "out ID TEXT"
 * or "err ID TEXT" lines a few times a second. A flood is bounded: past MAX_CHARS of one
 * evaluation nothing more is sent but one "cut ID" line, as a program's console keeps only so
 * much; the snippet goes on running until it ends or is stopped.
 */
final class Output extends OutputStream {
    static final int MAX_CHARS = 200_000;

    private final Lines lines;
    private final String kind;
    private final CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder()
            .onMalformedInput(CodingErrorAction.REPLACE)
            .onUnmappableCharacter(CodingErrorAction.REPLACE);
    private final ByteBuffer bytes = ByteBuffer.allocate(8192);
    private final CharBuffer chars = CharBuffer.allocate(8192);
    private final StringBuilder pending = new StringBuilder();
    private long evaluation;
    private long sent;
    private boolean cut;

    Output(Lines lines, String kind) {
        this.lines = lines;
        this.kind = kind;
    }

    /** A new evaluation begins: its output is counted afresh. */
    synchronized void begin(long id) {
        flush();
        evaluation = id;
        sent = 0;
        cut = false;
    }

    @Override
    public synchronized void write(int b) {
        write(new byte[] {(byte) b}, 0, 1);
    }

    @Override
    public synchronized void write(byte[] data, int offset, int length) {
        while (length > 0) {
            int take = Math.min(length, bytes.remaining());
            bytes.put(data, offset, take);
            offset += take;
            length -= take;
            bytes.flip();
            decoder.decode(bytes, chars, false);
            bytes.compact();
            chars.flip();
            keep(chars);
            chars.clear();
        }
    }

    private void keep(CharBuffer decoded) {
        int room = (int) Math.max(0, MAX_CHARS - sent - pending.length());
        int take = Math.min(room, decoded.remaining());
        pending.append(decoded, 0, take);
        if (take < decoded.remaining() && !cut) {
            cut = true;
            flush();
            lines.send("cut", evaluation);
        }
    }

    /** Sends what has come since the last line. */
    @Override
    public synchronized void flush() {
        if (pending.length() == 0)
            return;
        lines.send(kind, evaluation, pending);
        sent += pending.length();
        pending.setLength(0);
    }
}
