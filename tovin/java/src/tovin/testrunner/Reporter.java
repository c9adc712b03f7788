package tovin.testrunner;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.lang.reflect.Method;
import java.util.concurrent.TimeoutException;
import org.junit.jupiter.api.Timeout;
import org.junit.platform.engine.TestExecutionResult;
import org.junit.platform.engine.TestSource;
import org.junit.platform.engine.support.descriptor.MethodSource;
import org.junit.platform.launcher.TestExecutionListener;
import org.junit.platform.launcher.TestIdentifier;
import org.junit.platform.launcher.TestPlan;
import tovin.compiler.Lines;

/**
 * Our listener: says each test's start (with the time limit its annotations ask for, 0 for
 * Tovin's own), and its end with status, time, the failure's parts and the output it wrote.
 * A failure of a class outside its tests (a @BeforeAll, a static initialiser) is a "problem".
 */
final class Reporter implements TestExecutionListener {
    private static final int TRACE_LIMIT = 16 * 1024;
    static final long OUTPUT_AFTER_NANOS = 250_000_000L;

    private final Lines lines;
    private final Capture capture;
    private TestPlan plan;
    private volatile String current;  // the unique id of the test running, if any
    private long startNanos;

    Reporter(Lines lines, Capture capture) {
        this.lines = lines;
        this.capture = capture;
    }

    void begin(TestPlan plan) {
        this.plan = plan;
    }

    @Override
    public synchronized void executionStarted(TestIdentifier test) {
        if (!test.isTest())
            return;
        current = test.getUniqueId();
        startNanos = System.nanoTime();
        capture.begin();
        lines.send("started", test.getUniqueId(), Long.toString(timeLimitMillis(test)));
    }

    @Override
    public void executionSkipped(TestIdentifier test, String reason) {
        if (test.isTest()) {
            skipped(test, reason);
            return;
        }
        for (TestIdentifier inside : plan.getDescendants(test))
            if (inside.isTest())
                skipped(inside, reason);
    }

    private void skipped(TestIdentifier test, String reason) {
        lines.send("finished", test.getUniqueId(), "skipped", "0", "", reason, "0", "", "", "", "", "0");
    }

    @Override
    public synchronized void executionFinished(TestIdentifier test, TestExecutionResult result) {
        Throwable thrown = result.getThrowable().orElse(null);
        if (!test.isTest()) {
            if (result.getStatus() == TestExecutionResult.Status.FAILED && thrown != null)
                lines.send("problem", Runner.className(test), thrown.getClass().getName(),
                           String.valueOf(thrown.getMessage()), traceOf(thrown));
            return;
        }
        long millis = (System.nanoTime() - startNanos) / 1_000_000;
        current = null;
        String[] output = capture.take();
        String status;
        switch (result.getStatus()) {
            case SUCCESSFUL: status = "passed"; break;
            case ABORTED: status = "skipped"; break;
            default: status = statusOf(thrown);
        }
        String[] values = expectedAndActual(thrown);
        lines.send("finished", test.getUniqueId(), status, Long.toString(millis),
                   thrown == null ? "" : thrown.getClass().getName(),
                   thrown == null || thrown.getMessage() == null ? "" : thrown.getMessage(),
                   values == null ? "0" : "1", values == null ? "" : values[0],
                   values == null ? "" : values[1], thrown == null ? "" : traceOf(thrown), output[0],
                   output[1]);
    }

    /**
     * Sends what the running test wrote so far, once it has run a while: a test Tovin cuts off
     * at its time limit keeps what it printed before. Run by a thread of its own.
     */
    synchronized void sendOutputSoFar() {
        if (current == null || System.nanoTime() - startNanos < OUTPUT_AFTER_NANOS)
            return;
        String[] output = capture.takeSoFar();
        if (!output[0].isEmpty() || output[1].equals("1"))
            lines.send("output", current, output[0], output[1]);
    }

    /** Run by the JVM's shutdown: a test that ends the JVM (System.exit) is said before it goes. */
    synchronized void exiting() {
        String test = current;
        if (test == null)
            return;
        String[] output = capture.take();
        lines.send("exiting", test, output[0], output[1]);
    }

    private static String statusOf(Throwable thrown) {
        if (thrown == null)
            return "error";
        String name = thrown.getClass().getName();
        // Jupiter's @Timeout and JUnit 4's @Test(timeout = ...) fail the test with these.
        if (thrown instanceof TimeoutException || name.equals("org.junit.runners.model.TestTimedOutException"))
            return "timedout";
        return thrown instanceof AssertionError ? "failed" : "error";
    }

    /** The expected and actual values the failure carries, as strings; null when it carries none. */
    private static String[] expectedAndActual(Throwable thrown) {
        try {
            if (thrown instanceof org.opentest4j.AssertionFailedError) {
                org.opentest4j.AssertionFailedError failure = (org.opentest4j.AssertionFailedError) thrown;
                if (failure.isExpectedDefined() && failure.isActualDefined())
                    return new String[] {failure.getExpected().getStringRepresentation(),
                                         failure.getActual().getStringRepresentation()};
            }
        } catch (LinkageError e) {
            // No opentest4j: the message is all there is.
        }
        try {
            if (thrown instanceof org.junit.ComparisonFailure) {
                org.junit.ComparisonFailure failure = (org.junit.ComparisonFailure) thrown;
                return new String[] {String.valueOf(failure.getExpected()),
                                     String.valueOf(failure.getActual())};
            }
        } catch (LinkageError e) {
            // No JUnit 4: nor can its failures be thrown.
        }
        return null;
    }

    /** The time limit the test's annotations set, in milliseconds; 0 when they set none. */
    private static long timeLimitMillis(TestIdentifier test) {
        TestSource source = test.getSource().orElse(null);
        if (!(source instanceof MethodSource))
            return 0;
        try {
            Method method = ((MethodSource) source).getJavaMethod();
            Timeout timeout = method.getAnnotation(Timeout.class);
            for (Class<?> in = method.getDeclaringClass(); timeout == null && in != null; in = in.getEnclosingClass())
                timeout = in.getAnnotation(Timeout.class);
            if (timeout != null)
                return Math.max(1, timeout.unit().toMillis(timeout.value()));
            long junit4 = junit4TimeoutMillis(method);
            return Math.max(0, junit4);
        } catch (RuntimeException | LinkageError e) {
            return 0;
        }
    }

    private static long junit4TimeoutMillis(Method method) {
        try {
            org.junit.Test annotation = method.getAnnotation(org.junit.Test.class);
            return annotation == null ? 0 : annotation.timeout();
        } catch (LinkageError e) {
            return 0;
        }
    }

    static String traceOf(Throwable thrown) {
        StringWriter text = new StringWriter();
        thrown.printStackTrace(new PrintWriter(text));
        String trace = text.toString();
        return trace.length() > TRACE_LIMIT ? trace.substring(0, TRACE_LIMIT) : trace;
    }
}
