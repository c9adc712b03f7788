package tovin.debugger;

import com.sun.jdi.ArrayReference;
import com.sun.jdi.ArrayType;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.ObjectCollectedException;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.PrimitiveValue;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.StringReference;
import com.sun.jdi.Value;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Sends a stop's memory: every frame's variables and the objects they reach, breadth first,
 * each object once with its identity (the debug interface's unique id, the same at every stop
 * while the object lives), so that two variables holding one object are two arrows to one
 * box. The student's objects by their fields, arrays by their cells, the Java system's lists,
 * sets and maps by their elements, and any other object of the Java system as one value (its
 * toString). Bounds keep a stop quick however large the program's data: objects per stop,
 * hops from a variable, cells of an array (the first and the last), elements, fields, and the
 * length of a text. A linked list of ten thousand nodes costs what two hundred cost.
 */
final class Memory {
    static final int MAX_FRAMES = 100;
    static final int MAX_OBJECTS = 200;
    static final int MAX_HOPS = 100;
    static final int FIRST_CELLS = 40;
    static final int LAST_CELLS = 10;
    static final int MAX_FIELDS = 100;
    static final int MAX_TEXT = 200;
    /** A map's key names its slot: a short text. */
    static final int MAX_KEY = 60;

    /** An object to send, and how many references lie between it and a frame's variable. */
    private static final class Reached {
        final ObjectReference object;
        final int hops;

        Reached(ObjectReference object, int hops) {
            this.object = object;
            this.hops = hops;
        }
    }

    private final Lines out;
    private final Values values;
    private final ArrayDeque<Reached> waiting = new ArrayDeque<>();
    /** The objects that are (or will be) sent at this stop, by id. */
    private final Set<Long> kept = new HashSet<>();
    /** Objects referred to but left out by a bound. */
    private final Set<Long> leftOut = new HashSet<>();
    /** The lines of the memory, sent once the count of objects left out is known. */
    private final List<Object[]> lines = new ArrayList<>();

    Memory(Lines out, Values values) {
        this.out = out;
        this.values = values;
    }

    /**
     * The memory of frames (innermost first), and the returned line of what a call gave back
     * (null: none); read before any line goes out.
     */
    void send(List<List<Stops.Named>> frames, Returns.Value returned) {
        waiting.clear();
        kept.clear();
        leftOut.clear();
        lines.clear();
        for (int i = 0; i < frames.size(); i++) {
            lines.add(new Object[] {"locals", i});
            for (Stops.Named variable : frames.get(i)) {
                lines.add(slot(variable.name, variable.declared, variable.value, 1));
            }
        }
        Object[] returnedLine = null;
        if (returned != null) {
            Object[] value = slot("", "", returned.value, 1);
            returnedLine = new Object[] {"returned", returned.method, value[3], value[4], value[5]};
        }
        while (!waiting.isEmpty()) {
            sendObject(waiting.poll());
        }
        leftOut.removeAll(kept);
        if (returnedLine != null) {
            out.send(returnedLine);
        }
        out.send("memory", leftOut.size());
        for (Object[] line : lines) {
            out.send(line);
        }
    }

    /**
     * A slot line for value, reached hops references from a variable; an object it names is
     * put in line to be sent, or counted as left out.
     */
    private Object[] slot(String name, String declared, Value value, int hops) {
        if (value == null) {
            return new Object[] {"slot", name, declared, "null", "", 0};
        }
        if (value instanceof PrimitiveValue) {
            return new Object[] {"slot", name, value.type().name(), "prim",
                                 Values.text((PrimitiveValue) value), 0};
        }
        ObjectReference object = (ObjectReference) value;
        long id = object.uniqueID();
        if (object instanceof StringReference) {
            String text = Values.cut(((StringReference) object).value(), MAX_TEXT);
            return new Object[] {"slot", name, declared, "text", text, id};
        }
        PrimitiveValue boxed = Values.unboxed(object);
        if (boxed != null) {
            return new Object[] {"slot", name, declared, "prim", Values.text(boxed), 0};
        }
        if (!kept.contains(id)) {
            if (kept.size() >= MAX_OBJECTS || hops > MAX_HOPS) {
                leftOut.add(id);
            } else {
                kept.add(id);
                waiting.add(new Reached(object, hops));
            }
        }
        return new Object[] {"slot", name, declared, "ref", "", id};
    }

    private void sendObject(Reached reached) {
        ObjectReference object = reached.object;
        List<Object[]> made = new ArrayList<>();
        try {
            if (object instanceof ArrayReference) {
                cells((ArrayReference) object, reached.hops, made);
            } else if (!elements(object, reached.hops, made)) {
                String type = object.referenceType().name();
                if (StudentCode.isStudentClass(type) || !(object.referenceType() instanceof ClassType)) {
                    fields(object, reached.hops, made);
                } else {
                    String summary = Values.cut(values.toStringOf(object), MAX_TEXT);
                    made.add(heap(object, "value", 0, false, summary));
                }
            }
        } catch (ObjectCollectedException e) {
            // Gone while it was read (a returned object nothing holds): no box for it.
            kept.remove(object.uniqueID());
            leftOut.add(object.uniqueID());
            return;
        }
        lines.addAll(made);
    }

    private static Object[] heap(ObjectReference object, String kind, long length, boolean cut,
                                 String summary) {
        return new Object[] {"heap", object.uniqueID(), object.referenceType().name(), kind, length,
                             cut ? 1 : 0, summary};
    }

    /** The first and the last cells of a long array, every cell of a short one. */
    private void cells(ArrayReference array, int hops, List<Object[]> made) {
        int length = array.length();
        String element = ((ArrayType) array.referenceType()).componentTypeName();
        boolean cut = length > FIRST_CELLS + LAST_CELLS;
        made.add(heap(array, "array", length, cut, ""));
        int first = cut ? FIRST_CELLS : length;
        List<Value> cells = first == 0 ? List.of() : array.getValues(0, first);
        for (int i = 0; i < cells.size(); i++) {
            made.add(slot("[" + i + "]", element, cells.get(i), hops + 1));
        }
        if (cut) {
            List<Value> last = array.getValues(length - LAST_CELLS, LAST_CELLS);
            for (int i = 0; i < last.size(); i++) {
                made.add(slot("[" + (length - LAST_CELLS + i) + "]", element, last.get(i),
                              hops + 1));
            }
        }
    }

    /** A list, set or map of the Java system by its elements; false for any other object. */
    private boolean elements(ObjectReference object, int hops, List<Object[]> made) {
        int most = FIRST_CELLS + LAST_CELLS;
        ListContents list = ListContents.read(object, most);
        if (list != null) {
            made.add(heap(object, "contents", list.size, list.size > list.first.size(), ""));
            for (int i = 0; i < list.first.size(); i++) {
                made.add(slot("[" + i + "]", "java.lang.Object", list.first.get(i), hops + 1));
            }
            return true;
        }
        MapContents map = MapContents.read(object, most);
        if (map == null) {
            return false;
        }
        made.add(heap(object, "contents", map.size, map.size > map.keys.size(), ""));
        for (int i = 0; i < map.keys.size(); i++) {
            if (map.values == null) {
                made.add(slot("[" + i + "]", "java.lang.Object", map.keys.get(i), hops + 1));
            } else {
                made.add(slot(keyText(map.keys.get(i)), "java.lang.Object", map.values.get(i),
                              hops + 1));
            }
        }
        return true;
    }

    /** A map's key as Java writes it: "Ada" in quotes, 3, an enum's constant, or its toString. */
    private String keyText(Value key) {
        if (key == null) {
            return "null";
        }
        if (key instanceof PrimitiveValue) {
            return Values.text((PrimitiveValue) key);
        }
        ObjectReference object = (ObjectReference) key;
        if (object instanceof StringReference) {
            return "\"" + Values.cut(((StringReference) object).value(), MAX_KEY) + "\"";
        }
        PrimitiveValue boxed = Values.unboxed(object);
        if (boxed != null) {
            return Values.text(boxed);
        }
        return Values.cut(values.toStringOf(object), MAX_KEY);
    }

    /** The fields of one of the student's objects (those the student declared). */
    private void fields(ObjectReference object, int hops, List<Object[]> made) {
        ReferenceType type = object.referenceType();
        List<Field> fields = Values.shownFields(type);
        List<Field> shown = fields.subList(0, Math.min(fields.size(), MAX_FIELDS));
        Map<Field, Value> read = shown.isEmpty() ? Map.of() : object.getValues(shown);
        made.add(heap(object, "object", fields.size(), shown.size() < fields.size(), ""));
        for (Field field : shown) {
            made.add(slot(field.name(), field.typeName(), read.get(field), hops + 1));
        }
    }
}
