package tovin.testrunner;

import static org.junit.platform.engine.discovery.DiscoverySelectors.selectClass;
import static org.junit.platform.engine.discovery.DiscoverySelectors.selectMethod;
import static org.junit.platform.engine.discovery.DiscoverySelectors.selectUniqueId;
import static org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder.request;

import java.io.IOException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.platform.engine.DiscoverySelector;
import org.junit.platform.engine.TestSource;
import org.junit.platform.engine.support.descriptor.ClassSource;
import org.junit.platform.engine.support.descriptor.MethodSource;
import org.junit.platform.launcher.Launcher;
import org.junit.platform.launcher.TestIdentifier;
import org.junit.platform.launcher.TestPlan;
import org.junit.platform.launcher.core.LauncherFactory;
import tovin.compiler.Lines;

/**
 * Runs requests, one at a time. A request is "run" followed by selectors: a class name
 * ("AccountTest"), a method ("AccountTest#deposit") or a test's unique id as "planned" gave it
 * (starting with "["), which is how Tovin asks for the rest of a run after a JVM that ended.
 * Each run says "planned" for every test it found, then the tests' lines, then "done".
 */
final class Runner {
    private final Lines lines;
    private final Capture capture;
    private final Launcher launcher;
    private final Path folder;
    private final Reporter reporter;

    private Runner(Lines lines, Capture capture, Launcher launcher, Path folder) {
        this.lines = lines;
        this.capture = capture;
        this.launcher = launcher;
        this.folder = folder;
        this.reporter = new Reporter(lines, capture);
    }

    static void serve(Lines lines, Capture capture, Path folder) throws IOException {
        Launcher launcher = LauncherFactory.create();
        // Loads and starts the platform and its engines, so that the first real run costs only
        // the tests' own time.
        launcher.execute(launcher.discover(request().build()));
        Runner runner = new Runner(lines, capture, launcher, folder);
        Runtime.getRuntime().addShutdownHook(new Thread(runner.reporter::exiting));
        Thread output = new Thread(() -> {
            for (;;) {
                try {
                    Thread.sleep(Reporter.OUTPUT_AFTER_NANOS / 1_000_000);
                } catch (InterruptedException e) {
                    return;
                }
                runner.reporter.sendOutputSoFar();
            }
        }, "tovin-test-output");
        output.setDaemon(true);
        output.start();
        capture.take();
        lines.send("ready", "1");
        for (List<String> request; (request = lines.receive()) != null;) {
            if (!request.isEmpty() && request.get(0).equals("run"))
                runner.run(request.subList(1, request.size()));
            else
                lines.send("error", "bad-request", String.join(" ", request));
        }
    }

    private void run(List<String> selectors) throws IOException {
        ClassLoader before = Thread.currentThread().getContextClassLoader();
        try (URLClassLoader classes =
                 new URLClassLoader(new URL[] {folder.toUri().toURL()}, Runner.class.getClassLoader())) {
            Thread.currentThread().setContextClassLoader(classes);
            TestPlan plan = launcher.discover(request().selectors(selectorsOf(selectors)).build());
            for (TestIdentifier root : plan.getRoots())
                for (TestIdentifier test : plan.getDescendants(root))
                    if (test.isTest())
                        lines.send("planned", test.getUniqueId(), className(test), methodName(test),
                                   test.getDisplayName());
            reporter.begin(plan);
            launcher.execute(plan, reporter);
        } catch (RuntimeException e) {
            // A selector that names nothing loadable, a discovery that failed: said, not fatal.
            lines.send("problem", "", e.getClass().getName(), String.valueOf(e.getMessage()),
                       Reporter.traceOf(e));
        } finally {
            Thread.currentThread().setContextClassLoader(before);
        }
        capture.take();
        lines.send("done");
    }

    /** The JUnit selectors of a request's: a unique id, a method or a class. */
    static List<DiscoverySelector> selectorsOf(List<String> selectors) {
        List<DiscoverySelector> selected = new ArrayList<>();
        for (String selector : selectors)
            selected.add(selector.startsWith("[") ? selectUniqueId(selector)
                         : selector.contains("#") ? selectMethod(selector)
                                                  : selectClass(selector));
        return selected;
    }

    static String className(TestIdentifier test) {
        TestSource source = test.getSource().orElse(null);
        if (source instanceof MethodSource)
            return ((MethodSource) source).getClassName();
        if (source instanceof ClassSource)
            return ((ClassSource) source).getClassName();
        return "";
    }

    static String methodName(TestIdentifier test) {
        TestSource source = test.getSource().orElse(null);
        return source instanceof MethodSource ? ((MethodSource) source).getMethodName() : "";
    }
}
