package tovin.debugger;

import java.util.List;

/** One command from Tovin, its fields checked; see Command.parse for the forms. */
final class Command {
    enum Kind { EXPECT, BREAK, CLEAR, START, OVER, INTO, OUT, CONTINUE, FRAME, OPEN, STOP }

    final Kind kind;
    /** The file of break and clear, the main class of start; empty otherwise. */
    final String text;
    /**
     * The pid of expect, the line of break and clear, 1 or 0 for start, the frame's index,
     * the object id of open.
     */
    final long number;

    private Command(Kind kind, String text, long number) {
        this.kind = kind;
        this.text = text;
        this.number = number;
    }

    /** Thrown for a line that is no command, with what is wrong with it. */
    static final class BadCommand extends Exception {
        private static final long serialVersionUID = 1L;

        BadCommand(String why) {
            super(why);
        }
    }

    static Command parse(String line) throws BadCommand {
        List<String> fields = Lines.split(line);
        if (fields == null) {
            throw new BadCommand("bad escape: " + line);
        }
        String word = fields.get(0);
        switch (word) {
            case "expect": return new Command(Kind.EXPECT, "", number(fields, 1, 1, 1));
            case "break": return new Command(Kind.BREAK, file(fields), number(fields, 2, 2, 1));
            case "clear": return new Command(Kind.CLEAR, file(fields), number(fields, 2, 2, 1));
            case "start": {
                long stopInMain = number(fields, 2, 2, 0);
                if (stopInMain > 1 || fields.get(1).isEmpty()) {
                    throw new BadCommand("start needs a main class and 0 or 1: " + line);
                }
                return new Command(Kind.START, fields.get(1), stopInMain);
            }
            case "frame": return new Command(Kind.FRAME, "", number(fields, 1, 1, 0));
            case "open": return new Command(Kind.OPEN, "", number(fields, 1, 1, 1, Long.MAX_VALUE));
            case "over": return plain(Kind.OVER, fields);
            case "into": return plain(Kind.INTO, fields);
            case "out": return plain(Kind.OUT, fields);
            case "continue": return plain(Kind.CONTINUE, fields);
            case "stop": return plain(Kind.STOP, fields);
            default: throw new BadCommand("unknown command: " + line);
        }
    }

    private static Command plain(Kind kind, List<String> fields) throws BadCommand {
        if (fields.size() != 1) {
            throw new BadCommand(fields.get(0) + " takes no fields");
        }
        return new Command(kind, "", 0);
    }

    private static String file(List<String> fields) throws BadCommand {
        if (fields.size() != 3 || fields.get(1).isEmpty()) {
            throw new BadCommand(fields.get(0) + " needs a file name and a line");
        }
        return fields.get(1);
    }

    /** Field INDEX of a command of exactly COUNT fields as a number of at least MIN. */
    private static long number(List<String> fields, int index, int count, long min)
            throws BadCommand {
        return number(fields, index, count, min, Integer.MAX_VALUE);
    }

    /** The same with a largest value of max. */
    private static long number(List<String> fields, int index, int count, long min, long max)
            throws BadCommand {
        if (fields.size() != count + 1) {
            throw new BadCommand(fields.get(0) + " takes " + count + " field(s), not "
                                 + (fields.size() - 1));
        }
        String field = fields.get(index);
        try {
            long value = Long.parseLong(field);
            if (value >= min && value <= max) {
                return value;
            }
        } catch (NumberFormatException e) {
            // Said below, like a number out of range.
        }
        throw new BadCommand(fields.get(0) + ": not a fitting number: \"" + field + "\"");
    }
}
