package tovin.viewer;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * One applet tag of a page: the class to load, the size to show it at, and its parameters.
 * The page Tovin writes spreads the tag over two lines with blanks around the equals signs,
 * so attributes are read the way browsers read them, not by fixed positions.
 */
final class AppletTag {
    /** Size of an applet whose tag gives none, or gives it as a percentage. */
    static final int DEFAULT_WIDTH = 300;
    static final int DEFAULT_HEIGHT = 400;

    final String code;
    final String codebase;
    final String name;
    final int width;
    final int height;
    /** Parameter names in lower case, as applets look them up without regard to case. */
    final Map<String, String> parameters;

    private AppletTag(Map<String, String> attributes, Map<String, String> parameters) {
        this.code = attributes.get("code");
        this.codebase = attributes.get("codebase");
        this.name = attributes.get("name");
        this.width = size(attributes.get("width"), DEFAULT_WIDTH);
        this.height = size(attributes.get("height"), DEFAULT_HEIGHT);
        this.parameters = Collections.unmodifiableMap(parameters);
    }

    /** The class name to load: "Hello.class" and "pkg/Hello.class" give "Hello" and "pkg.Hello". */
    String className() {
        String c = code.trim();
        if (c.endsWith(".class")) {
            c = c.substring(0, c.length() - ".class".length());
        }
        return c.replace('/', '.');
    }

    /** Every applet tag of page that names a class, in page order. */
    static List<AppletTag> parseAll(String page) {
        List<AppletTag> tags = new ArrayList<>();
        String lower = page.toLowerCase(Locale.ROOT);
        int from = 0;
        while (true) {
            int start = findTag(lower, "<applet", from);
            if (start < 0) {
                break;
            }
            Tag open = readTag(page, start + "<applet".length());
            int end = lower.indexOf("</applet", open.end);
            int bodyEnd = end < 0 ? page.length() : end;
            Map<String, String> parameters = readParameters(page, lower, open.end, bodyEnd);
            if (open.attributes.get("code") != null) {
                tags.add(new AppletTag(open.attributes, parameters));
            }
            from = bodyEnd;
        }
        return tags;
    }

    // A tag name must end at a blank or ">", so "<applets" is not an applet tag.
    private static int findTag(String lower, String tag, int from) {
        int at = lower.indexOf(tag, from);
        while (at >= 0) {
            int after = at + tag.length();
            if (after >= lower.length() || Character.isWhitespace(lower.charAt(after))
                    || lower.charAt(after) == '>') {
                return at;
            }
            at = lower.indexOf(tag, after);
        }
        return -1;
    }

    private static Map<String, String> readParameters(String page, String lower, int from, int to) {
        Map<String, String> parameters = new LinkedHashMap<>();
        int at = findTag(lower, "<param", from);
        while (at >= 0 && at < to) {
            Tag param = readTag(page, at + "<param".length());
            String name = param.attributes.get("name");
            if (name != null) {
                parameters.put(name.toLowerCase(Locale.ROOT), param.attributes.getOrDefault("value", ""));
            }
            at = findTag(lower, "<param", param.end);
        }
        return parameters;
    }

    /** Attributes of a tag (lower-case names) and the index after its closing ">". */
    private static final class Tag {
        final Map<String, String> attributes = new LinkedHashMap<>();
        int end;
    }

    private static Tag readTag(String page, int pos) {
        Tag tag = new Tag();
        int n = page.length();
        while (true) {
            while (pos < n && Character.isWhitespace(page.charAt(pos))) {
                pos++;
            }
            if (pos >= n || page.charAt(pos) == '>') {
                tag.end = Math.min(pos + 1, n);
                return tag;
            }
            int nameStart = pos;
            while (pos < n && !Character.isWhitespace(page.charAt(pos)) && "=>".indexOf(page.charAt(pos)) < 0) {
                pos++;
            }
            String name = page.substring(nameStart, pos).toLowerCase(Locale.ROOT);
            int afterName = pos;
            while (pos < n && Character.isWhitespace(page.charAt(pos))) {
                pos++;
            }
            if (pos >= n || page.charAt(pos) != '=') {
                pos = Math.max(afterName, nameStart + 1);
                tag.attributes.putIfAbsent(name, "");
                continue;
            }
            pos++;
            while (pos < n && Character.isWhitespace(page.charAt(pos))) {
                pos++;
            }
            int valueStart;
            int valueEnd;
            if (pos < n && (page.charAt(pos) == '"' || page.charAt(pos) == '\'')) {
                char quote = page.charAt(pos);
                valueStart = pos + 1;
                valueEnd = page.indexOf(quote, valueStart);
                if (valueEnd < 0) {
                    valueEnd = n;
                }
                pos = Math.min(valueEnd + 1, n);
            } else {
                valueStart = pos;
                while (pos < n && !Character.isWhitespace(page.charAt(pos)) && page.charAt(pos) != '>') {
                    pos++;
                }
                valueEnd = pos;
            }
            tag.attributes.putIfAbsent(name, page.substring(valueStart, valueEnd));
        }
    }

    private static int size(String value, int fallback) {
        if (value == null) {
            return fallback;
        }
        try {
            int size = Integer.parseInt(value.trim());
            return size > 0 ? size : fallback;
        } catch (NumberFormatException e) {
            return fallback;
        }
    }
}
