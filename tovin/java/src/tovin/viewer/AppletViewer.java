package tovin.viewer;

import java.applet.Applet;
import java.awt.BorderLayout;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Label;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Shows the applets of HTML pages, each in a window of its own at the size its tag gives, for
 * Java systems that ship no applet viewer. Arguments: "-J-classpath" followed by "-J" and the
 * class path the applets are loaded from, then one or more page addresses ("file:" addresses
 * or paths). Other "-J" options are for the Java launcher and are passed over. The viewer
 * ends when its last window is closed; errors go to the error output.
 */
@SuppressWarnings({"removal", "deprecation"})
public final class AppletViewer {
    private static final AtomicInteger openWindows = new AtomicInteger();

    private AppletViewer() {}

    public static void main(String[] args) {
        List<String> classPath = new ArrayList<>();
        List<String> pages = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (arg.equals("-J-classpath") || arg.equals("-J-cp")) {
                if (i + 1 < args.length && args[i + 1].startsWith("-J")) {
                    classPath.addAll(splitClassPath(args[++i].substring(2)));
                }
            } else if (!arg.startsWith("-")) {
                pages.add(arg);
            }
        }
        if (pages.isEmpty()) {
            System.err.println("Usage: appletviewer [-J-classpath -J<class path>] <page address>...");
            System.exit(1);
        }
        int shown = 0;
        for (String page : pages) {
            shown += showPage(page, classPath);
        }
        if (shown == 0) {
            System.exit(1);
        }
    }

    /** Opens a window for each applet of the page; the number of windows opened. */
    static int showPage(String address, List<String> classPath) {
        URL pageUrl;
        String text;
        try {
            pageUrl = pageUrl(address);
            text = readPage(pageUrl);
        } catch (IOException e) {
            System.err.println("The page " + address + " cannot be read: " + e);
            return 0;
        }
        List<AppletTag> tags = AppletTag.parseAll(text);
        if (tags.isEmpty()) {
            System.err.println("The page " + address + " has no applet tag with a code attribute.");
            return 0;
        }
        ViewerStub.Context context = new ViewerStub.Context();
        int shown = 0;
        for (AppletTag tag : tags) {
            if (showApplet(tag, pageUrl, classPath, context)) {
                shown++;
            }
        }
        return shown;
    }

    private static boolean showApplet(AppletTag tag, URL pageUrl, List<String> classPath,
            ViewerStub.Context context) {
        URL codeBase;
        Applet applet;
        try {
            codeBase = new URL(pageUrl, tag.codebase == null ? "." : withSlash(tag.codebase));
            ClassLoader loader = classLoader(classPath, codeBase);
            Class<?> type = Class.forName(tag.className(), true, loader);
            applet = (Applet) type.getDeclaredConstructor().newInstance();
        } catch (ClassNotFoundException e) {
            System.err.println("load: class " + tag.className() + " not found.");
            return false;
        } catch (ReflectiveOperationException | ClassCastException | LinkageError
                | MalformedURLException e) {
            System.err.println("load: " + tag.className() + " cannot be started as an applet.");
            e.printStackTrace();
            return false;
        }
        Label status = new Label("Applet loaded.");
        ViewerStub stub = new ViewerStub(tag, pageUrl, codeBase, context, status);
        stub.attach(applet);
        applet.setStub(stub);
        applet.setPreferredSize(new Dimension(tag.width, tag.height));
        Frame frame = new Frame("Applet Viewer: " + tag.className());
        frame.setLayout(new BorderLayout());
        frame.add(applet, BorderLayout.CENTER);
        frame.add(status, BorderLayout.SOUTH);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent event) {
                close(frame, applet, stub);
            }
        });
        openWindows.incrementAndGet();
        run(status, "init", applet::init);
        frame.pack();
        frame.setLocationByPlatform(true);
        frame.setVisible(true);
        stub.setActive(true);
        if (run(status, "start", applet::start)) {
            status.setText("Applet started.");
        }
        return true;
    }

    /** Runs one step of the applet's life; a failure goes to the error output and the status. */
    private static boolean run(Label status, String step, Runnable action) {
        try {
            action.run();
            return true;
        } catch (RuntimeException | LinkageError e) {
            e.printStackTrace();
            status.setText(step + ": applet not initialized.");
            return false;
        }
    }

    private static void close(Frame frame, Applet applet, ViewerStub stub) {
        stub.setActive(false);
        try {
            applet.stop();
            applet.destroy();
        } catch (RuntimeException | LinkageError e) {
            e.printStackTrace();
        }
        frame.dispose();
        if (openWindows.decrementAndGet() == 0) {
            // Threads the applet started must not keep the viewer, and so the batch, alive.
            EventQueue.invokeLater(() -> System.exit(0));
        }
    }

    /** Applet classes come from the class path first, then from the page's code base. */
    private static ClassLoader classLoader(List<String> classPath, URL codeBase)
            throws MalformedURLException {
        List<URL> urls = new ArrayList<>();
        for (String entry : classPath) {
            File file = new File(entry);
            if (file.exists()) {
                urls.add(file.toURI().toURL());
            }
        }
        urls.add(codeBase);
        return new URLClassLoader(urls.toArray(new URL[0]), ClassLoader.getPlatformClassLoader());
    }

    static List<String> splitClassPath(String classPath) {
        List<String> entries = new ArrayList<>();
        for (String entry : classPath.split(File.pathSeparator, -1)) {
            if (!entry.isEmpty()) {
                entries.add(entry);
            }
        }
        return entries;
    }

    /**
     * The page's URL. "file:" addresses are taken as plain paths, so that a folder name with
     * blanks or percent signs is not decoded; other addresses with a scheme are URLs; the rest
     * are paths relative to the current folder.
     */
    static URL pageUrl(String address) throws MalformedURLException {
        String lower = address.toLowerCase(Locale.ROOT);
        if (lower.startsWith("file:")) {
            String path = address.substring("file:".length());
            int slashes = 0;
            while (slashes < path.length() && path.charAt(slashes) == '/') {
                slashes++;
            }
            path = "/" + path.substring(slashes);
            return new File(path).toURI().toURL();
        }
        if (lower.matches("^[a-z][a-z0-9+.-]+:.*")) {
            return new URL(address);
        }
        return new File(address).getAbsoluteFile().toURI().toURL();
    }

    private static String readPage(URL url) throws IOException {
        try (InputStream in = url.openStream()) {
            return new String(in.readAllBytes(), StandardCharsets.ISO_8859_1);
        }
    }

    private static String withSlash(String folder) {
        return folder.endsWith("/") ? folder : folder + "/";
    }
}
