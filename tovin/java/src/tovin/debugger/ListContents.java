package tovin.debugger;

import com.sun.jdi.ArrayReference;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.IntegerValue;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.Value;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * The elements of the java.util lists whose fields we know, read from those fields (no code
 * of the program runs). A class that extends one of them is read as that list.
 */
final class ListContents {
    final int size;
    /** The first elements, at most as many as asked for. */
    final List<Value> first;

    private ListContents(int size, List<Value> first) {
        this.size = size;
        this.first = first;
    }

    /** The list's size and first elements, or null for an object that is no list we know. */
    static ListContents read(ObjectReference list, int most) {
        ReferenceType type = list.referenceType();
        for (; type instanceof ClassType; type = ((ClassType) type).superclass()) {
            switch (type.name()) {
                case "java.util.ArrayList": return backedByArray(list, type, "elementData", "size", most);
                case "java.util.Vector": return backedByArray(list, type, "elementData", "elementCount", most);
                case "java.util.Arrays$ArrayList": return backedByArray(list, type, "a", null, most);
                case "java.util.LinkedList": return linked(list, type, most);
                default: break;
            }
        }
        return null;
    }

    private static ListContents backedByArray(ObjectReference list, ReferenceType type,
                                              String arrayField, String sizeField, int most) {
        Value array = list.getValue(type.fieldByName(arrayField));
        if (!(array instanceof ArrayReference)) {
            return null;
        }
        ArrayReference elements = (ArrayReference) array;
        int size = sizeField == null ? elements.length() : intField(list, type, sizeField);
        int shown = Math.min(Math.min(size, most), elements.length());
        return new ListContents(size, shown <= 0 ? List.of() : elements.getValues(0, shown));
    }

    private static ListContents linked(ObjectReference list, ReferenceType type, int most) {
        int size = intField(list, type, "size");
        List<Value> first = new ArrayList<>();
        Value node = list.getValue(type.fieldByName("first"));
        while (node instanceof ObjectReference && first.size() < Math.min(size, most)) {
            ObjectReference current = (ObjectReference) node;
            ReferenceType nodeType = current.referenceType();
            Field item = nodeType.fieldByName("item");
            Field next = nodeType.fieldByName("next");
            Map<Field, Value> values = current.getValues(List.of(item, next));
            first.add(values.get(item));
            node = values.get(next);
        }
        return new ListContents(size, first);
    }

    private static int intField(ObjectReference object, ReferenceType type, String name) {
        Value value = object.getValue(type.fieldByName(name));
        return value instanceof IntegerValue ? ((IntegerValue) value).value() : 0;
    }
}
