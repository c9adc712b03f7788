package tovin.shell;

import java.lang.reflect.Array;
import java.lang.reflect.Method;

/**
 * A snippet's value as the transcript needs it, made in the JVM that ran the snippet: a line of
 * fields KIND TYPE TEXT LENGTH OWNTOSTRING [ELEMENT...], where KIND is prim, char, string, null,
 * array or object, TYPE the value's class, TEXT a primitive's Java text, a char itself, a
 * string's text (cut), an object's toString (cut); LENGTH a string's or an array's full length;
 * OWNTOSTRING 1 when the object's class declares its own toString; and an array's first
 * elements, each such a line, as fields. Tovin's core writes the transcript's text from it.
 */
final class ValueText {
    static final int MAX_TEXT = 2000;
    static final int MAX_ELEMENTS = 30;
    static final int MAX_DEPTH = 3;
    /** An element of an array keeps less of its text: the answer as a whole is bounded. */
    static final int MAX_ELEMENT_TEXT = 200;

    private ValueText() {}

    static String of(Object value) {
        return of(value, 0);
    }

    private static String of(Object value, int depth) {
        if (value == null)
            return Fields.join("null", "", "", 0, 0);
        Class<?> type = value.getClass();
        String name = Fields.shownName(type.getTypeName());
        if (value instanceof Character)
            return Fields.join("char", "char", value, 1, 0);
        if (isBox(value))
            return Fields.join("prim", unboxedName(value), value, 0, 0);
        if (value instanceof String) {
            String text = (String) value;
            return Fields.join("string", "String", Fields.cut(text, most(depth)), text.length(), 0);
        }
        if (type.isArray()) {
            int length = Array.getLength(value);
            int shown = depth >= MAX_DEPTH ? 0 : Math.min(length, MAX_ELEMENTS);
            Object[] fields = new Object[5 + shown];
            fields[0] = "array";
            fields[1] = name;
            fields[2] = "";
            fields[3] = length;
            fields[4] = 0;
            for (int i = 0; i < shown; i++)
                fields[5 + i] = of(Array.get(value, i), depth + 1);
            return Fields.join(fields);
        }
        // The student's code runs here (toString), inside the snippet, where Stop reaches it.
        String text = Fields.shownName(String.valueOf(value));
        return Fields.join("object", name, Fields.cut(text, most(depth)), text.length(),
                           ownToString(type) ? 1 : 0);
    }

    private static int most(int depth) {
        return depth == 0 ? MAX_TEXT : MAX_ELEMENT_TEXT;
    }

    private static boolean isBox(Object value) {
        return value instanceof Number && value.getClass().getName().startsWith("java.lang.")
                       && !value.getClass().getName().startsWith("java.lang.invoke")
               || value instanceof Boolean;
    }

    private static String unboxedName(Object value) {
        switch (value.getClass().getSimpleName()) {
            case "Integer": return "int";
            case "Character": return "char";
            default: return value.getClass().getSimpleName().toLowerCase(java.util.Locale.ROOT);
        }
    }

    /** The class or a superclass below Object declares toString. */
    static boolean ownToString(Class<?> type) {
        try {
            Method method = type.getMethod("toString");
            return method.getDeclaringClass() != Object.class;
        } catch (NoSuchMethodException e) {
            return false;
        }
    }
}
