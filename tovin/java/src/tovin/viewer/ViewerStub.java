package tovin.viewer;

import java.applet.Applet;
import java.applet.AppletContext;
import java.applet.AppletStub;
import java.applet.AudioClip;
import java.awt.Dimension;
import java.awt.Image;
import java.awt.Label;
import java.awt.Toolkit;
import java.awt.Window;
import java.io.InputStream;
import java.net.URL;
import java.util.Collections;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * What an applet sees of its page and its viewer: the page's address, the folder its classes
 * come from, its parameters, and a status line. Applets of one page share one context.
 */
@SuppressWarnings({"removal", "deprecation"})
final class ViewerStub implements AppletStub {
    private final AppletTag tag;
    private final URL documentBase;
    private final URL codeBase;
    private final Context context;
    private final Label status;
    private Applet applet;
    private volatile boolean active;

    ViewerStub(AppletTag tag, URL documentBase, URL codeBase, Context context, Label status) {
        this.tag = tag;
        this.documentBase = documentBase;
        this.codeBase = codeBase;
        this.context = context;
        this.status = status;
    }

    void attach(Applet applet) {
        this.applet = applet;
        context.applets.add(applet);
        context.names.put(applet, tag.name);
    }

    void setActive(boolean active) {
        this.active = active;
    }

    @Override
    public boolean isActive() {
        return active;
    }

    @Override
    public URL getDocumentBase() {
        return documentBase;
    }

    @Override
    public URL getCodeBase() {
        return codeBase;
    }

    @Override
    public String getParameter(String name) {
        return name == null ? null : tag.parameters.get(name.toLowerCase(java.util.Locale.ROOT));
    }

    @Override
    public AppletContext getAppletContext() {
        return new ContextView(context, status);
    }

    @Override
    public void appletResize(int width, int height) {
        if (applet == null) {
            return;
        }
        applet.setPreferredSize(new Dimension(width, height));
        Window window = javax.swing.SwingUtilities.getWindowAncestor(applet);
        if (window != null) {
            window.pack();
        }
    }

    /** State the applets of one page share. */
    static final class Context {
        final List<Applet> applets = new CopyOnWriteArrayList<>();
        final Map<Applet, String> names = Collections.synchronizedMap(new HashMap<>());
        final Map<String, InputStream> streams = Collections.synchronizedMap(new HashMap<>());
    }

    /** One applet's view of the shared context: its status line is its own. */
    private static final class ContextView implements AppletContext {
        private final Context context;
        private final Label status;

        ContextView(Context context, Label status) {
            this.context = context;
            this.status = status;
        }

        @Override
        public AudioClip getAudioClip(URL url) {
            return Applet.newAudioClip(url);
        }

        @Override
        public Image getImage(URL url) {
            return Toolkit.getDefaultToolkit().getImage(url);
        }

        @Override
        public Applet getApplet(String name) {
            for (Applet a : context.applets) {
                if (name != null && name.equals(context.names.get(a))) {
                    return a;
                }
            }
            return null;
        }

        @Override
        public Enumeration<Applet> getApplets() {
            return Collections.enumeration(context.applets);
        }

        // A viewer has no browser to show another page in.
        @Override
        public void showDocument(URL url) {}

        @Override
        public void showDocument(URL url, String target) {}

        @Override
        public void showStatus(String text) {
            status.setText(text);
        }

        @Override
        public void setStream(String key, InputStream stream) {
            if (stream == null) {
                context.streams.remove(key);
            } else {
                context.streams.put(key, stream);
            }
        }

        @Override
        public InputStream getStream(String key) {
            return context.streams.get(key);
        }

        @Override
        public Iterator<String> getStreamKeys() {
            return context.streams.keySet().iterator();
        }
    }
}
