package tovin.debugger;

import com.sun.jdi.Location;

/**
 * Which classes are the student's: everything but the Java system's own packages and, for a test
 * debugged, JUnit's and our test runner's, which a step passes through without a stop.
 */
final class StudentCode {
    /** Class-name patterns of the Java system, in the form step and class filters take. */
    static final String[] SYSTEM_PATTERNS = {
        "java.*", "javax.*", "jdk.*", "sun.*", "com.sun.*", "org.w3c.*", "org.xml.*", "org.ietf.*",
        "org.junit.*", "junit.*", "org.opentest4j.*", "org.apiguardian.*", "org.hamcrest.*",
        "tovin.testrunner.*",
    };

    private StudentCode() {}

    static boolean isStudentClass(String name) {
        for (String pattern : SYSTEM_PATTERNS) {
            if (name.startsWith(pattern.substring(0, pattern.length() - 1))) {
                return false;
            }
        }
        return true;
    }

    /** A place in the student's code that has a line to show. */
    static boolean isStudentLine(Location location) {
        return isStudentClass(location.declaringType().name()) && location.lineNumber() > 0;
    }
}
