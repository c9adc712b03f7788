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
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Sends a stop's memory: every frame's variables and the objects they reach, breadth first,
 * each object once with its identity (the debug interface's unique id, the same at every stop
 * while the object lives), so that two variables holding one object are two arrows to one
 * box. The student's objects by their fields, arrays by their cells, the Java system's lists,
 * sets and maps by their elements, and any other object of the Java system as one value (its
 * toString). Bounds keep a stop quick however large the program's data: objects per stop,
 * hops from a variable, cells of an array (the first and the last), elements, fields, and the
 * length of a text. A linked list of ten thousand nodes costs what two hundred cost.
 *
 * Each read is a round trip to the program, and a stop may need hundreds: the objects of one
 * level of the walk are read by several threads at once (the debug interface takes requests
 * from many threads), then turned into lines in order on the session's thread, which alone
 * runs toString calls.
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
    static final int MAX_KEY = Values.MAX_KEY;
    /** Threads that read the objects of one level at once. */
    static final int READERS = 6;

    /** An object to send, and how many references lie between it and a frame's variable. */
    private static final class Reached {
        final ObjectReference object;
        final int hops;

        Reached(ObjectReference object, int hops) {
            this.object = object;
            this.hops = hops;
        }
    }

    /** What one object holds, read ahead of making its lines. */
    private static final class Read {
        List<Value> cells = List.of();
        List<Value> lastCells = List.of();
        int length;
        ListContents list;
        MapContents map;
        List<Field> fields = List.of();
        List<Field> shown = List.of();
        Map<Field, Value> fieldValues = Map.of();
    }

    private final Lines out;
    private final Values values;
    private final ExecutorService readers = Executors.newFixedThreadPool(READERS, runnable -> {
        Thread thread = new Thread(runnable, "tovin-debugger-memory");
        thread.setDaemon(true);
        return thread;
    });
    /** The objects of the next level of the walk. */
    private List<Reached> waiting = new ArrayList<>();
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
            List<Reached> level = waiting;
            waiting = new ArrayList<>();
            List<Future<Read>> reads = new ArrayList<>();
            for (Reached reached : level) {
                reads.add(readers.submit(() -> read(reached.object)));
            }
            for (int i = 0; i < level.size(); i++) {
                sendObject(level.get(i), resultOf(reads.get(i)));
            }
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

    /** The read, or null when it failed (the object was collected meanwhile). */
    private static Read resultOf(Future<Read> read) {
        try {
            return read.get();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        } catch (ExecutionException e) {
            if (e.getCause() instanceof RuntimeException) {
                if (e.getCause() instanceof ObjectCollectedException) {
                    return null;
                }
                throw (RuntimeException) e.getCause();
            }
            return null;
        }
    }

    /**
     * Everything an object's lines need from the program: its type, cells, elements or fields,
     * and of each value in them its type (and a string's text, a boxed number's value), so
     * that making the lines needs no further round trip.
     */
    private static Read read(ObjectReference object) {
        Read read = new Read();
        ReferenceType type = object.referenceType();
        List<Value> inside = new ArrayList<>();
        if (object instanceof ArrayReference) {
            ArrayReference array = (ArrayReference) object;
            read.length = array.length();
            boolean cut = read.length > FIRST_CELLS + LAST_CELLS;
            int first = cut ? FIRST_CELLS : read.length;
            read.cells = first == 0 ? List.of() : array.getValues(0, first);
            if (cut) {
                read.lastCells = array.getValues(read.length - LAST_CELLS, LAST_CELLS);
            }
            inside.addAll(read.cells);
            inside.addAll(read.lastCells);
        } else if ((read.list = ListContents.read(object, FIRST_CELLS + LAST_CELLS)) != null) {
            inside.addAll(read.list.first);
        } else if ((read.map = MapContents.read(object, FIRST_CELLS + LAST_CELLS)) != null) {
            inside.addAll(read.map.keys);
            if (read.map.values != null) {
                inside.addAll(read.map.values);
            }
        } else if (StudentCode.isStudentClass(type.name()) || !(type instanceof ClassType)) {
            read.fields = Values.shownFields(type);
            read.shown = read.fields.subList(0, Math.min(read.fields.size(), MAX_FIELDS));
            read.fieldValues = read.shown.isEmpty() ? Map.of() : object.getValues(read.shown);
            inside.addAll(read.fieldValues.values());
        }
        for (Value value : inside) {
            if (value instanceof StringReference) {
                ((StringReference) value).value();
            } else if (value instanceof ObjectReference) {
                Values.unboxed((ObjectReference) value);
            }
        }
        return read;
    }

    private void sendObject(Reached reached, Read read) {
        ObjectReference object = reached.object;
        if (read == null) {
            // Gone while it was read (a returned object nothing holds): no box for it.
            kept.remove(object.uniqueID());
            leftOut.add(object.uniqueID());
            return;
        }
        if (object instanceof ArrayReference) {
            cells((ArrayReference) object, read, reached.hops);
        } else if (read.list != null || read.map != null) {
            elements(object, read, reached.hops);
        } else if (StudentCode.isStudentClass(object.referenceType().name())
                   || !(object.referenceType() instanceof ClassType)) {
            fields(object, read, reached.hops);
        } else {
            String summary = Values.cut(values.toStringOf(object), MAX_TEXT);
            lines.add(heap(object, "value", 0, false, summary));
        }
    }

    private static Object[] heap(ObjectReference object, String kind, long length, boolean cut,
                                 String summary) {
        return new Object[] {"heap", object.uniqueID(), object.referenceType().name(), kind, length,
                             cut ? 1 : 0, summary};
    }

    /** The first and the last cells of a long array, every cell of a short one. */
    private void cells(ArrayReference array, Read read, int hops) {
        String element = ((ArrayType) array.referenceType()).componentTypeName();
        lines.add(heap(array, "array", read.length, !read.lastCells.isEmpty(), ""));
        for (int i = 0; i < read.cells.size(); i++) {
            lines.add(slot("[" + i + "]", element, read.cells.get(i), hops + 1));
        }
        int from = read.length - read.lastCells.size();
        for (int i = 0; i < read.lastCells.size(); i++) {
            lines.add(slot("[" + (from + i) + "]", element, read.lastCells.get(i), hops + 1));
        }
    }

    /** A list, set or map of the Java system by its elements. */
    private void elements(ObjectReference object, Read read, int hops) {
        if (read.list != null) {
            ListContents list = read.list;
            lines.add(heap(object, "contents", list.size, list.size > list.first.size(), ""));
            for (int i = 0; i < list.first.size(); i++) {
                lines.add(slot("[" + i + "]", "java.lang.Object", list.first.get(i), hops + 1));
            }
            return;
        }
        MapContents map = read.map;
        lines.add(heap(object, "contents", map.size, map.size > map.keys.size(), ""));
        for (int i = 0; i < map.keys.size(); i++) {
            if (map.values == null) {
                lines.add(slot("[" + i + "]", "java.lang.Object", map.keys.get(i), hops + 1));
            } else {
                lines.add(slot(keyText(map.keys.get(i)), "java.lang.Object", map.values.get(i),
                               hops + 1));
            }
        }
    }

    private String keyText(Value key) {
        return values.keyText(key, MAX_KEY);
    }

    /** The fields of one of the student's objects (those the student declared). */
    private void fields(ObjectReference object, Read read, int hops) {
        lines.add(heap(object, "object", read.fields.size(), read.shown.size() < read.fields.size(),
                       ""));
        for (Field field : read.shown) {
            lines.add(slot(field.name(), field.typeName(), read.fieldValues.get(field), hops + 1));
        }
    }
}
