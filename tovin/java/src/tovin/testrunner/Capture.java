package tovin.testrunner;

import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * What the tests write to System.out and System.err, kept for the test that runs, in the order
 * written: at most LIMIT bytes of it, the rest counted as cut, so a test that prints a flood
 * costs memory and a line of bounded size. Between tests (a @BeforeAll, a static initialiser)
 * the text goes to the next test that starts.
 */
final class Capture extends OutputStream {
    static final int LIMIT = 64 * 1024;

    private byte[] kept = new byte[1024];
    private int length;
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
        int room = LIMIT - length;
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
    }

    /** The text kept since the last take, and whether some was cut; empties the capture. */
    synchronized String[] take() {
        String text = new String(kept, 0, length, StandardCharsets.UTF_8);
        String wasCut = cut ? "1" : "0";
        length = 0;
        cut = false;
        if (kept.length > 4096)
            kept = new byte[1024];
        return new String[] {text, wasCut};
    }
}
