package tovin.shell;

import java.lang.reflect.Array;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Collection;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.atomic.AtomicReference;

/**
 * The shell's variables and the objects they reach, as the lines of the debugger's memory
 * block (memory, locals 0, slot, heap), so that the Memory view draws a list built in the shell
 * with the same boxes and arrows as a debug stop. The objects are read by reflection in the JVM
 * that holds them, breadth first, each once, with the same bounds as a stop: objects, hops,
 * cells (the first and the last), elements, fields and the length of a text.
 */
final class MemoryWalk {
    static final int MAX_OBJECTS = 200;
    static final int MAX_HOPS = 100;
    static final int FIRST_CELLS = 40;
    static final int LAST_CELLS = 10;
    static final int MAX_FIELDS = 100;
    static final int MAX_TEXT = 200;
    static final int MAX_KEY = 40;
    /** How long the Java system's toString of a value may take before its box shows none. */
    static final long SUMMARY_MILLIS = 300;

    private static final class Reached {
        final Object object;
        final int hops;

        Reached(Object object, int hops) {
            this.object = object;
            this.hops = hops;
        }
    }

    /** A shell variable: its name, declared type and value. */
    static final class Variable {
        final String name;
        final String type;
        final Object value;

        Variable(String name, String type, Object value) {
            this.name = name;
            this.type = type;
            this.value = value;
        }
    }

    private final Identities identities;
    private List<Reached> waiting = new ArrayList<>();
    private final Set<Long> kept = new HashSet<>();
    private final Set<Long> leftOut = new HashSet<>();
    private final List<String> lines = new ArrayList<>();

    MemoryWalk(Identities identities) {
        this.identities = identities;
    }

    /** The memory lines of the variables, one per line, each ending with a line feed. */
    String lines(List<Variable> variables) {
        lines.add(Fields.join("locals", 0));
        for (Variable variable : variables)
            lines.add(slot(variable.name, variable.type, variable.value, 1));
        while (!waiting.isEmpty()) {
            List<Reached> level = waiting;
            waiting = new ArrayList<>();
            for (Reached reached : level)
                object(reached);
        }
        leftOut.removeAll(kept);
        StringBuilder text = new StringBuilder(Fields.join("memory", leftOut.size())).append('\n');
        for (String line : lines)
            text.append(line).append('\n');
        return text.toString();
    }

    private String slot(String name, String declared, Object value, int hops) {
        if (value == null)
            return Fields.join("slot", name, declared, "null", "", 0);
        if (value instanceof Character || value instanceof Boolean || isBoxedNumber(value))
            return Fields.join("slot", name, declared, "prim", value, 0);
        long id = identities.of(value);
        if (value instanceof String)
            return Fields.join("slot", name, declared, "text", Fields.cut((String) value, MAX_TEXT), id);
        if (!kept.contains(id)) {
            if (kept.size() >= MAX_OBJECTS || hops > MAX_HOPS) {
                leftOut.add(id);
            } else {
                kept.add(id);
                waiting.add(new Reached(value, hops));
            }
        }
        return Fields.join("slot", name, declared, "ref", "", id);
    }

    private static boolean isBoxedNumber(Object value) {
        return value instanceof Number && isSystemClass(value.getClass())
               && value.getClass().getName().startsWith("java.lang.");
    }

    static boolean isSystemClass(Class<?> type) {
        String name = type.getName();
        for (String prefix : new String[] {"java.", "javax.", "jdk.", "sun.", "com.sun."}) {
            if (name.startsWith(prefix))
                return true;
        }
        return false;
    }

    private void object(Reached reached) {
        Object object = reached.object;
        Class<?> type = object.getClass();
        long id = identities.of(object);
        String typeName = Fields.shownName(type.getTypeName());
        if (type.isArray()) {
            int length = Array.getLength(object);
            boolean cut = length > FIRST_CELLS + LAST_CELLS;
            lines.add(Fields.join("heap", id, typeName, "array", length, cut ? 1 : 0, ""));
            String element = Fields.shownName(type.getComponentType().getTypeName());
            for (int i = 0; i < length; i++) {
                if (cut && i == FIRST_CELLS)
                    i = length - LAST_CELLS;
                lines.add(slot("[" + i + "]", element, Array.get(object, i), reached.hops + 1));
            }
        } else if (isSystemClass(type) && object instanceof Collection) {
            Collection<?> elements = (Collection<?>) object;
            int size = elements.size();
            int most = FIRST_CELLS + LAST_CELLS;
            lines.add(Fields.join("heap", id, typeName, "contents", size, size > most ? 1 : 0, ""));
            Iterator<?> each = elements.iterator();
            for (int i = 0; i < most && each.hasNext(); i++)
                lines.add(slot("[" + i + "]", "java.lang.Object", each.next(), reached.hops + 1));
        } else if (isSystemClass(type) && object instanceof Map) {
            Map<?, ?> map = (Map<?, ?>) object;
            int size = map.size();
            int most = FIRST_CELLS + LAST_CELLS;
            lines.add(Fields.join("heap", id, typeName, "contents", size, size > most ? 1 : 0, ""));
            Iterator<? extends Map.Entry<?, ?>> each = map.entrySet().iterator();
            for (int i = 0; i < most && each.hasNext(); i++) {
                Map.Entry<?, ?> entry = each.next();
                lines.add(slot(keyText(entry.getKey()), "java.lang.Object", entry.getValue(),
                               reached.hops + 1));
            }
        } else if (isSystemClass(type)) {
            lines.add(Fields.join("heap", id, typeName, "value", 0, 0, Fields.cut(summary(object), MAX_TEXT)));
        } else {
            fields(object, id, typeName, reached.hops);
        }
    }

    /** The instance fields the student's classes declare, superclasses' first. */
    private void fields(Object object, long id, String typeName, int hops) {
        List<Field> fields = new ArrayList<>();
        List<Class<?>> chain = new ArrayList<>();
        for (Class<?> c = object.getClass(); c != null && !isSystemClass(c); c = c.getSuperclass())
            chain.add(0, c);
        for (Class<?> c : chain) {
            for (Field field : c.getDeclaredFields()) {
                if (!Modifier.isStatic(field.getModifiers()) && !field.isSynthetic())
                    fields.add(field);
            }
        }
        List<Field> shown = fields.subList(0, Math.min(fields.size(), MAX_FIELDS));
        lines.add(Fields.join("heap", id, typeName, "object", fields.size(),
                              shown.size() < fields.size() ? 1 : 0, ""));
        for (Field field : shown) {
            Object value;
            try {
                field.setAccessible(true);
                value = field.get(object);
            } catch (ReflectiveOperationException | RuntimeException e) {
                continue;
            }
            lines.add(slot(field.getName(), Fields.shownName(field.getType().getTypeName()), value,
                           hops + 1));
        }
    }

    private static String keyText(Object key) {
        if (key instanceof String)
            return "\"" + Fields.cut((String) key, MAX_KEY) + "\"";
        if (key instanceof Character)
            return "'" + key + "'";
        return Fields.cut(Fields.shownName(summary(key)), MAX_KEY);
    }

    /**
     * A Java system object's toString, on a thread of its own: it may call the student's code
     * (a list of the student's objects), which may never return; then the box shows no text.
     */
    @SuppressWarnings("deprecation")
    private static String summary(Object object) {
        if (object == null)
            return "null";
        AtomicReference<String> text = new AtomicReference<>("");
        Thread thread = new Thread(() -> {
            try {
                text.set(String.valueOf(object));
            } catch (Throwable e) {
                text.set("");
            }
        }, "tovin-shell-summary");
        thread.setDaemon(true);
        thread.start();
        try {
            thread.join(SUMMARY_MILLIS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (thread.isAlive()) {
            thread.stop();
            return "";
        }
        return text.get();
    }
}
