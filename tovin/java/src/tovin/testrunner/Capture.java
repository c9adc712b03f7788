package tovin.testrunner;

import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * What the tests write to System.out and System.err, kept for the test that runs, in the order
 * written: at most LIMIT bytes a test, the rest counted as cut, so a test that prints a flood
 * costs bounded memory and lines of bounded size, however often its text is taken. Between
 * tests (a @BeforeAll, a static initialiser) the text goes to the next test that starts.
 */
final class Capture extends OutputStream {
    static final int LIMIT = 64 * 1024;

    private byte[] kept = new byte[1024];
    private int length;
    private int spent;  // bytes taken in since the test began
    private boolean cut;

    static Capture install() {
        Capture capture = new Capture();
        PrintStream stream = new PrintStream(capture, true, StandardCharsets.UTF_8);
        System.setOut(stream);
        System.setErr(stream);
        return capture;
    }

    @Override
    public synchronized void write(int b) {
        write(new byte[] {(byte) b}, 0, 1);
    }

    @Override
    public synchronized void write(byte[] bytes, int offset, int count) {
        int room = LIMIT - spent;
        if (count > room) {
            cut = true;
            count = Math.max(room, 0);
        }
        if (count == 0)
            return;
        if (length + count > kept.length) {
            byte[] larger = new byte[Math.min(LIMIT, Math.max(kept.length * 2, length + count))];
            System.arraycopy(kept, 0, larger, 0, length);
            kept = larger;
        }
        System.arraycopy(bytes, offset, kept, length, count);
        length += count;
        spent += count;
    }

    /** A test begins: its budget is LIMIT bytes, the text already waiting included. */
    synchronized void begin() {
        spent = length;
        cut = false;
    }

    /** The text kept since the last take, and whether some was cut since; empties the capture. */
    synchronized String[] take() {
        return take(length);
    }

    /**
     * take() while the test still writes: a character whose bytes are not all written yet stays
     * for the next take.
     */
    synchronized String[] takeSoFar() {
        int end = length;
        for (int back = 1; back <= 3 && back <= length; back++) {
            int b = kept[length - back] & 0xff;
            if ((b & 0xc0) == 0x80)
                continue;  // a continuation byte: look further back for its lead
            int size = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
            if (size > back)
                end = length - back;
            break;
        }
        return take(end);
    }

    private String[] take(int end) {
        String text = new String(kept, 0, end, StandardCharsets.UTF_8);
        String wasCut = cut ? "1" : "0";
        System.arraycopy(kept, end, kept, 0, length - end);
        length -= end;
        cut = false;
        if (kept.length > 4096 && length < 1024)
            kept = java.util.Arrays.copyOf(kept, 1024);
        return new String[] {text, wasCut};
    }
}
