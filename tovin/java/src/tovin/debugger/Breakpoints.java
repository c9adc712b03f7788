package tovin.debugger;

import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.Location;
import com.sun.jdi.Method;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.request.BreakpointRequest;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.TreeSet;

/**
 * The breakpoints Tovin asked for, by source file name and line, and where they landed.
 * Classes are learnt as they are prepared. A breakpoint stops at the first line at or after
 * its own that has code in a loaded class of its file (a blank line, a comment or a closing
 * brace has none), in every class that has code on that line. "breakpoint FILE ASKED ACTUAL"
 * is sent when that changes: ACTUAL is the line it stops at, 0 when a top-level class of the
 * file is loaded and no loaded class has code there or after (a nested class loaded later may
 * still have some, and then a second message with its line follows).
 */
final class Breakpoints {
    /** The request property that marks a breakpoint of the student's. */
    static final String MARK = "tovin.breakpoint";

    private static final class Key {
        final String file;
        final int line;

        Key(String file, int line) {
            this.file = file;
            this.line = line;
        }

        @Override
        public boolean equals(Object other) {
            return other instanceof Key && ((Key) other).file.equals(file)
                    && ((Key) other).line == line;
        }

        @Override
        public int hashCode() {
            return Objects.hash(file, line);
        }
    }

    /** Where one asked breakpoint stops now: the line (0: none yet) and its requests. */
    private static final class Placement {
        int line;
        final List<BreakpointRequest> requests = new ArrayList<>();
    }

    private final Lines out;
    private EventRequestManager requests;  // Set once the program is connected.
    /** Every prepared class of the program that has a source name, by that name. */
    private final Map<String, List<ReferenceType>> classesBySource = new HashMap<>();
    /** The lines with code of each source file, over its prepared classes. */
    private final Map<String, TreeSet<Integer>> codeLinesBySource = new HashMap<>();
    /** Each asked breakpoint and where it stops now. */
    private final Map<Key, Placement> placed = new LinkedHashMap<>();
    /** The ACTUAL last sent for a breakpoint; absent when none was sent. */
    private final Map<Key, Integer> reported = new HashMap<>();

    Breakpoints(Lines out) {
        this.out = out;
    }

    void attach(EventRequestManager requests) {
        this.requests = requests;
        for (Key key : placed.keySet()) {
            place(key);
        }
    }

    void add(String file, int line) {
        Key key = new Key(file, line);
        if (placed.containsKey(key)) {
            reported.remove(key);  // Asked again: say again where it is.
        } else {
            placed.put(key, new Placement());
            place(key);
        }
        report(key);
    }

    void clear(String file, int line) {
        Key key = new Key(file, line);
        Placement gone = placed.remove(key);
        reported.remove(key);
        if (gone != null && requests != null) {
            requests.deleteEventRequests(gone.requests);
        }
    }

    /** Learns a class and places the breakpoints of its file anew. */
    void classPrepared(ReferenceType type) {
        String file;
        try {
            file = type.sourceName();
        } catch (AbsentInformationException e) {
            return;
        }
        classesBySource.computeIfAbsent(file, f -> new ArrayList<>()).add(type);
        codeLinesBySource.computeIfAbsent(file, f -> new TreeSet<>()).addAll(codeLines(type));
        for (Key key : placed.keySet()) {
            if (key.file.equals(file)) {
                place(key);
                report(key);
            }
        }
    }

    /**
     * The lines of type that hold code a breakpoint can stop at. A constructor's first line
     * is left out when only its call of super() is there: for a class without a constructor
     * of its own that is the class's own line, which runs only when an object is made.
     */
    private static List<Integer> codeLines(ReferenceType type) {
        List<Integer> lines = new ArrayList<>();
        for (Method method : type.methods()) {
            List<Location> locations;
            try {
                locations = method.allLineLocations();
            } catch (AbsentInformationException e) {
                continue;
            }
            for (int i = 0; i < locations.size(); i++) {
                int line = locations.get(i).lineNumber();
                if (i == 0 && method.isConstructor() && onlyOnce(locations, line)) {
                    continue;
                }
                lines.add(line);
            }
        }
        return lines;
    }

    private static boolean onlyOnce(List<Location> locations, int line) {
        int count = 0;
        for (Location location : locations) {
            if (location.lineNumber() == line) {
                count++;
            }
        }
        return count == 1;
    }

    /** Puts key's requests on the first line with code at or after its own, if that moved. */
    private void place(Key key) {
        if (requests == null) {
            return;
        }
        Placement placement = placed.get(key);
        TreeSet<Integer> lines = codeLinesBySource.get(key.file);
        Integer next = lines == null ? null : lines.ceiling(key.line);
        int line = next == null ? 0 : next;
        if (line == placement.line && line == 0) {
            return;
        }
        // A class loaded later may hold a nearer line, or more code on the same one: the
        // requests are made again for every class of the file.
        requests.deleteEventRequests(placement.requests);
        placement.requests.clear();
        placement.line = line;
        if (line == 0) {
            return;
        }
        for (ReferenceType type : classesBySource.getOrDefault(key.file, List.of())) {
            List<Location> locations;
            try {
                locations = type.locationsOfLine(line);
            } catch (AbsentInformationException e) {
                continue;
            }
            for (Location location : locations) {
                BreakpointRequest request = requests.createBreakpointRequest(location);
                request.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                request.putProperty(MARK, Boolean.TRUE);
                request.enable();
                placement.requests.add(request);
            }
        }
    }

    private void report(Key key) {
        Integer actual = null;
        Placement placement = placed.get(key);
        if (placement.line > 0 && !placement.requests.isEmpty()) {
            actual = placement.line;
        } else if (hasTopLevelClass(key.file)) {
            actual = 0;
        }
        if (actual != null && !actual.equals(reported.get(key))) {
            reported.put(key, actual);
            out.send("breakpoint", key.file, key.line, actual);
        }
    }

    private boolean hasTopLevelClass(String file) {
        for (ReferenceType type : classesBySource.getOrDefault(file, List.of())) {
            if (!type.name().contains("$")) {
                return true;
            }
        }
        return false;
    }
}
