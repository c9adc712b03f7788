package tovin.debugger;

import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.Location;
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

/**
 * The breakpoints Tovin asked for, by source file name and line, and where they landed.
 * Classes are learnt as they are prepared; a breakpoint is placed in every class of its file
 * that has code on its line. "breakpoint FILE ASKED ACTUAL" is sent when that changes: ACTUAL
 * is the line once it is placed, 0 when a top-level class of the file is loaded and no loaded
 * class has code there (a nested class loaded later may still hold the line, and then a
 * second message with the line follows).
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

    private final Lines out;
    private EventRequestManager requests;  // Set once the program is connected.
    /** Every prepared class of the program that has a source name, by that name. */
    private final Map<String, List<ReferenceType>> classesBySource = new HashMap<>();
    /** Each asked breakpoint with its requests (none yet: not placed). */
    private final Map<Key, List<BreakpointRequest>> placed = new LinkedHashMap<>();
    /** The ACTUAL last sent for a breakpoint; absent when none was sent. */
    private final Map<Key, Integer> reported = new HashMap<>();

    Breakpoints(Lines out) {
        this.out = out;
    }

    void attach(EventRequestManager requests) {
        this.requests = requests;
        for (Key key : placed.keySet()) {
            placeInKnownClasses(key);
        }
    }

    void add(String file, int line) {
        Key key = new Key(file, line);
        if (placed.containsKey(key)) {
            reported.remove(key);  // Asked again: say again where it is.
        } else {
            placed.put(key, new ArrayList<>());
            placeInKnownClasses(key);
        }
        report(key);
    }

    void clear(String file, int line) {
        Key key = new Key(file, line);
        List<BreakpointRequest> gone = placed.remove(key);
        reported.remove(key);
        if (gone != null && requests != null) {
            requests.deleteEventRequests(gone);
        }
    }

    /** Learns a class and places the breakpoints of its file in it. */
    void classPrepared(ReferenceType type) {
        String file;
        try {
            file = type.sourceName();
        } catch (AbsentInformationException e) {
            return;
        }
        classesBySource.computeIfAbsent(file, f -> new ArrayList<>()).add(type);
        for (Key key : placed.keySet()) {
            if (key.file.equals(file)) {
                placeIn(key, type);
                report(key);
            }
        }
    }

    private void placeInKnownClasses(Key key) {
        for (ReferenceType type : classesBySource.getOrDefault(key.file, List.of())) {
            placeIn(key, type);
        }
    }

    private void placeIn(Key key, ReferenceType type) {
        if (requests == null) {
            return;
        }
        List<Location> locations;
        try {
            locations = type.locationsOfLine(key.line);
        } catch (AbsentInformationException e) {
            return;
        }
        List<BreakpointRequest> mine = placed.get(key);
        for (Location location : locations) {
            BreakpointRequest request = requests.createBreakpointRequest(location);
            request.setSuspendPolicy(EventRequest.SUSPEND_ALL);
            request.putProperty(MARK, Boolean.TRUE);
            request.enable();
            mine.add(request);
        }
    }

    private void report(Key key) {
        Integer actual = null;
        if (!placed.get(key).isEmpty()) {
            actual = key.line;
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
