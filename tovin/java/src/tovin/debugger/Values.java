package tovin.debugger;

import com.sun.jdi.ArrayReference;
import com.sun.jdi.BooleanValue;
import com.sun.jdi.ByteValue;
import com.sun.jdi.CharValue;
import com.sun.jdi.ClassType;
import com.sun.jdi.DoubleValue;
import com.sun.jdi.Field;
import com.sun.jdi.FloatValue;
import com.sun.jdi.IntegerValue;
import com.sun.jdi.LongValue;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.PrimitiveValue;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.ShortValue;
import com.sun.jdi.InterfaceType;
import com.sun.jdi.StringReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Sends a value as "var" lines, parents before children: primitives and boxed numbers as
 * prim, strings cut to a readable length, arrays and the lists and sets we can read element by
 * element, the maps we can read entry by entry (each named by its key), the student's objects
 * and the Java system's other collections and maps field by field,
 * and any other object of the Java system by its toString (kind value), since its fields are
 * the library's business, not the student's. Bounds keep a stop's message small: a depth below
 * which composites are sent as cut, a number of children per node, and the length of a string.
 * A cut object is kept until the program moves on, so that Tovin can ask for its insides.
 */
final class Values {
    static final int DEPTH_BOUND = 3;
    static final int MAX_CHILDREN = 100;
    static final int MAX_STRING = 1000;
    /** The characters of a map's key that name its entry. */
    static final int MAX_KEY = 60;

    private static final Set<String> BOXES = Set.of(
            "java.lang.Integer", "java.lang.Long", "java.lang.Short", "java.lang.Byte",
            "java.lang.Double", "java.lang.Float", "java.lang.Character", "java.lang.Boolean");

    /** toString calls of one stop; the rest show their type alone, so a stop stays quick. */
    static final int MAX_CALLS_PER_STOP = 100;

    private final Lines out;
    private final Calls calls;
    /** The objects from the top value down to the one being sent, to tell a cycle. */
    private final Set<Long> onPath = new HashSet<>();
    /** The objects sent as cut at this stop, by id; "open" sends their insides. */
    private final Map<Long, ObjectReference> leftOut = new HashMap<>();
    /** The stopped thread, which runs the toString calls; null: none are made. */
    private ThreadReference thread;
    private int callsLeft;
    /** The toString texts of this stop by object, so that the memory asks no object twice. */
    private final Map<Long, String> texts = new HashMap<>();

    Values(Lines out, Calls calls) {
        this.out = out;
        this.calls = calls;
    }

    /** A new stop of thread: the cut objects of the last one mean nothing any more. */
    void newStop(ThreadReference stopped) {
        thread = stopped;
        callsLeft = MAX_CALLS_PER_STOP;
        leftOut.clear();
        texts.clear();
    }

    /**
     * The insides of an object sent as cut at this stop: "object REF", its children from
     * depth 0, "end"; an error when no such object was sent.
     */
    void sendInsides(long ref) {
        ObjectReference object = leftOut.get(ref);
        if (object == null) {
            out.send("error", "unknown-object", "No object " + ref + " was left out at this stop.");
            return;
        }
        out.send("object", ref);
        sendChildren(-1, object, composite(object));
        out.send("end");
    }

    /** One named child of a composite, with the type it was declared with. */
    private static final class Child {
        final String name;
        final String declared;
        final Value value;

        Child(String name, String declared, Value value) {
            this.name = name;
            this.declared = declared;
            this.value = value;
        }
    }

    /** What a composite shows: its kind, how many children it has, and the first of them. */
    private static final class Composite {
        final String kind;
        final long count;
        final List<Child> first;

        Composite(String kind, long count, List<Child> first) {
            this.kind = kind;
            this.count = count;
            this.first = first;
        }
    }

    void send(int depth, String name, String declared, Value value) {
        if (value == null) {
            line(depth, name, declared, "null", "", 0, 0);
        } else if (value instanceof PrimitiveValue) {
            line(depth, name, value.type().name(), "prim", text((PrimitiveValue) value), 0, 0);
        } else {
            sendObject(depth, name, (ObjectReference) value);
        }
    }

    private void sendObject(int depth, String name, ObjectReference object) {
        String type = object.referenceType().name();
        long ref = object.uniqueID();
        if (object instanceof StringReference) {
            String text = ((StringReference) object).value();
            line(depth, name, type, "string", cut(text), ref, text.length());
            return;
        }
        if (onPath.contains(ref)) {
            line(depth, name, type, "cycle", "", ref, 0);
            return;
        }
        PrimitiveValue boxed = unboxed(object);
        if (boxed != null) {
            line(depth, name, type, "prim", text(boxed), ref, 0);
            return;
        }
        if (shownByValue(object)) {
            line(depth, name, type, "value", cut(toStringOf(object)), ref, 0);
            return;
        }
        Composite composite = composite(object);
        if (depth >= DEPTH_BOUND && composite.count > 0) {
            leftOut.put(ref, object);
            line(depth, name, type, "cut", composite.kind, ref, composite.count);
            return;
        }
        line(depth, name, type, composite.kind, "", ref, composite.count);
        sendChildren(depth, object, composite);
    }

    private void sendChildren(int depth, ObjectReference object, Composite composite) {
        long ref = object.uniqueID();
        onPath.add(ref);
        for (Child child : composite.first) {
            send(depth + 1, child.name, child.declared, child.value);
        }
        if (composite.count > composite.first.size()) {
            line(depth + 1, "...", "", "cut", "", 0, composite.count - composite.first.size());
        }
        onPath.remove(ref);
    }

    /**
     * An object of the Java system that is no array, collection or map: what a student knows
     * of a Scanner or a Random is the object, not the buffers inside it.
     */
    private static boolean shownByValue(ObjectReference object) {
        if (object instanceof ArrayReference || !(object.referenceType() instanceof ClassType)) {
            return false;
        }
        ClassType type = (ClassType) object.referenceType();
        if (StudentCode.isStudentClass(type.name())) {
            return false;
        }
        for (InterfaceType each : type.allInterfaces()) {
            if (each.name().equals("java.util.Collection") || each.name().equals("java.util.Map")) {
                return false;
            }
        }
        return true;
    }

    /**
     * A map's key as Java writes it, cut to most characters: "Ada" in quotes, 3, an enum's
     * constant, or its toString.
     */
    String keyText(Value key, int most) {
        if (key == null) {
            return "null";
        }
        if (key instanceof PrimitiveValue) {
            return text((PrimitiveValue) key);
        }
        ObjectReference object = (ObjectReference) key;
        if (object instanceof StringReference) {
            return "\"" + cut(((StringReference) object).value(), most) + "\"";
        }
        PrimitiveValue boxed = unboxed(object);
        if (boxed != null) {
            return text(boxed);
        }
        return cut(toStringOf(object), most);
    }

    /**
     * The object's toString, run in the stopped thread alone, once per object and stop; empty
     * when it cannot run.
     */
    String toStringOf(ObjectReference object) {
        String known = texts.get(object.uniqueID());
        if (known != null) {
            return known;
        }
        if (thread == null || callsLeft <= 0) {
            return "";
        }
        callsLeft--;
        Value text = calls.call(thread, object, "toString", "()Ljava/lang/String;");
        String made = text instanceof StringReference ? ((StringReference) text).value() : "";
        texts.put(object.uniqueID(), made);
        return made;
    }

    private Composite composite(ObjectReference object) {
        if (object instanceof ArrayReference) {
            ArrayReference array = (ArrayReference) object;
            String element = array.referenceType().name().replaceFirst("\\[\\]$", "");
            int shown = Math.min(array.length(), MAX_CHILDREN);
            List<Child> first = new ArrayList<>();
            List<Value> values = shown == 0 ? List.of() : array.getValues(0, shown);
            for (int i = 0; i < values.size(); i++) {
                first.add(new Child("[" + i + "]", element, values.get(i)));
            }
            return new Composite("array", array.length(), first);
        }
        ListContents list = ListContents.read(object, MAX_CHILDREN);
        if (list != null) {
            List<Child> first = new ArrayList<>();
            for (int i = 0; i < list.first.size(); i++) {
                first.add(new Child("[" + i + "]", "java.lang.Object", list.first.get(i)));
            }
            return new Composite("list", list.size, first);
        }
        // A map by its entries, each named by its key; a set by its elements, as a list.
        MapContents map = MapContents.read(object, MAX_CHILDREN);
        if (map != null) {
            List<Child> first = new ArrayList<>();
            for (int i = 0; i < map.keys.size(); i++) {
                first.add(map.values == null
                        ? new Child("[" + i + "]", "java.lang.Object", map.keys.get(i))
                        : new Child(keyText(map.keys.get(i), MAX_KEY), "java.lang.Object",
                                    map.values.get(i)));
            }
            return new Composite(map.values == null ? "list" : "map", map.size, first);
        }
        List<Field> fields = shownFields(object.referenceType());
        List<Field> firstFields = fields.subList(0, Math.min(fields.size(), MAX_CHILDREN));
        Map<Field, Value> values = object.getValues(firstFields);
        List<Child> first = new ArrayList<>();
        for (Field field : firstFields) {
            first.add(new Child(field.name(), field.typeName(), values.get(field)));
        }
        return new Composite("object", fields.size(), first);
    }

    /**
     * The instance fields of an object; for the student's classes only those the student
     * declared, so a class that extends a window does not bury its own fields under the
     * window's hundreds.
     */
    static List<Field> shownFields(ReferenceType type) {
        boolean student = StudentCode.isStudentClass(type.name());
        List<Field> shown = new ArrayList<>();
        for (Field field : type.allFields()) {
            if (!field.isStatic()
                    && (!student || StudentCode.isStudentClass(field.declaringType().name()))) {
                shown.add(field);
            }
        }
        return shown;
    }

    static PrimitiveValue unboxed(ObjectReference object) {
        ReferenceType type = object.referenceType();
        if (!(type instanceof ClassType) || !BOXES.contains(type.name())) {
            return null;
        }
        Field value = type.fieldByName("value");
        Value inside = value == null ? null : object.getValue(value);
        return inside instanceof PrimitiveValue ? (PrimitiveValue) inside : null;
    }

    /** A primitive as Java writes it; a char is the character itself. */
    static String text(PrimitiveValue value) {
        if (value instanceof CharValue) {
            return String.valueOf(((CharValue) value).value());
        } else if (value instanceof BooleanValue) {
            return String.valueOf(((BooleanValue) value).value());
        } else if (value instanceof DoubleValue) {
            return String.valueOf(((DoubleValue) value).value());
        } else if (value instanceof FloatValue) {
            return String.valueOf(((FloatValue) value).value());
        } else if (value instanceof LongValue) {
            return String.valueOf(((LongValue) value).value());
        } else if (value instanceof IntegerValue || value instanceof ShortValue
                   || value instanceof ByteValue) {
            return String.valueOf(value.intValue());
        }
        return value.toString();
    }

    /** The first MAX_STRING characters, never splitting a surrogate pair. */
    static String cut(String text) {
        return cut(text, MAX_STRING);
    }

    /** The first most characters, never splitting a surrogate pair. */
    static String cut(String text, int most) {
        if (text.length() <= most) {
            return text;
        }
        int end = Character.isHighSurrogate(text.charAt(most - 1)) ? most - 1 : most;
        return text.substring(0, end);
    }

    private void line(int depth, String name, String type, String kind, String value, long ref,
                      long children) {
        out.send("var", depth, name, type, kind, value, ref, children);
    }
}
