package tovin.debugger;

import com.sun.jdi.ArrayReference;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.IntegerValue;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.Value;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * The entries of the java.util maps and sets whose fields we know (hash, linked hash and tree
 * maps and the sets built on them), read from those fields in the order the collection's own
 * iteration gives, so no code of the program runs. A class that extends one is read as it.
 */
final class MapContents {
    final int size;
    /** The first keys (a set's elements), at most as many as asked for. */
    final List<Value> keys;
    /** The values beside the keys; null for a set. */
    final List<Value> values;

    /** Cells of a hash table read at a time, so that a big empty table is not read whole. */
    private static final int TABLE_CHUNK = 256;

    private MapContents(int size, List<Value> keys, List<Value> values) {
        this.size = size;
        this.keys = keys;
        this.values = values;
    }

    /** The map's or set's size and first entries, or null for any other object. */
    static MapContents read(ObjectReference object, int most) {
        ReferenceType type = object.referenceType();
        for (; type instanceof ClassType; type = ((ClassType) type).superclass()) {
            switch (type.name()) {
                case "java.util.LinkedHashMap": return linked(object, type, most);
                case "java.util.HashMap": return hashed(object, type, most);
                case "java.util.TreeMap": return tree(object, type, most);
                case "java.util.HashSet": return keysOf(object, type, "map", most);
                case "java.util.TreeSet": return keysOf(object, type, "m", most);
                default: break;
            }
        }
        return null;
    }

    /** A set: the keys of the map it keeps its elements in. */
    private static MapContents keysOf(ObjectReference set, ReferenceType type, String field,
                                      int most) {
        Value map = set.getValue(type.fieldByName(field));
        MapContents inside = map instanceof ObjectReference ? read((ObjectReference) map, most) : null;
        return inside == null ? null : new MapContents(inside.size, inside.keys, null);
    }

    private static MapContents hashed(ObjectReference map, ReferenceType type, int most) {
        List<Value> keys = new ArrayList<>();
        List<Value> values = new ArrayList<>();
        Value table = map.getValue(type.fieldByName("table"));
        if (table instanceof ArrayReference) {
            ArrayReference cells = (ArrayReference) table;
            for (int start = 0; start < cells.length() && keys.size() < most; start += TABLE_CHUNK) {
                int count = Math.min(TABLE_CHUNK, cells.length() - start);
                for (Value node : cells.getValues(start, count)) {
                    // The nodes of one cell are chained by next, also in a cell made a tree.
                    while (node instanceof ObjectReference && keys.size() < most) {
                        node = entry((ObjectReference) node, "next", keys, values);
                    }
                }
            }
        }
        return new MapContents(intField(map, type, "size"), keys, values);
    }

    private static MapContents linked(ObjectReference map, ReferenceType type, int most) {
        List<Value> keys = new ArrayList<>();
        List<Value> values = new ArrayList<>();
        Value node = map.getValue(type.fieldByName("head"));
        while (node instanceof ObjectReference && keys.size() < most) {
            node = entry((ObjectReference) node, "after", keys, values);
        }
        return new MapContents(intField(map, ((ClassType) type).superclass(), "size"), keys, values);
    }

    /** In key order: left, the entry, right, with a stack of the entries still to visit. */
    private static MapContents tree(ObjectReference map, ReferenceType type, int most) {
        List<Value> keys = new ArrayList<>();
        List<Value> values = new ArrayList<>();
        ArrayDeque<ObjectReference> above = new ArrayDeque<>();
        Value node = map.getValue(type.fieldByName("root"));
        while ((node instanceof ObjectReference || !above.isEmpty()) && keys.size() < most) {
            while (node instanceof ObjectReference) {
                ObjectReference entry = (ObjectReference) node;
                above.push(entry);
                node = entry.getValue(entry.referenceType().fieldByName("left"));
            }
            ObjectReference entry = above.pop();
            node = entry(entry, "right", keys, values);
        }
        return new MapContents(intField(map, type, "size"), keys, values);
    }

    /** Adds one entry's key and value; the entry its field onward leads to. */
    private static Value entry(ObjectReference node, String onward, List<Value> keys,
                               List<Value> values) {
        ReferenceType nodeType = node.referenceType();
        Field key = nodeType.fieldByName("key");
        Field value = nodeType.fieldByName("value");
        Field next = nodeType.fieldByName(onward);
        Map<Field, Value> read = node.getValues(List.of(key, value, next));
        keys.add(read.get(key));
        values.add(read.get(value));
        return read.get(next);
    }

    private static int intField(ObjectReference object, ReferenceType type, String name) {
        Field field = type.fieldByName(name);
        Value value = field == null ? null : object.getValue(field);
        return value instanceof IntegerValue ? ((IntegerValue) value).value() : 0;
    }
}
