#pragma once
// The students' programs the debugging tests run through the window, with the lines they stop
// at.

#include <string>

// Line numbers below are the file's own, from 1.
inline const std::string kLoop =
    "public class Loop {\n"
    "    static int twice(int x) {\n"
    "        int y = x * 2;\n"  // 3
    "        return y;\n"
    "    }\n"
    "    public static void main(String[] args) {\n"
    "        int[] numbers = {3, 1, 4, 1, 5};\n"  // 7
    "        int sum = 0;\n"
    "        for (int i = 0; i < numbers.length; i++) {\n"  // 9
    "            sum += numbers[i];\n"                      // 10
    "        }\n"
    "        int doubled = twice(sum);\n"  // 12
    "        System.out.println(sum + \" \" + doubled);\n"
    "    }\n"
    "}\n";
inline constexpr int kTwiceLine = 3;
inline constexpr int kForLine = 9;
inline constexpr int kSumLine = 10;
inline constexpr int kCallLine = 12;

inline const std::string kBoom =
    "public class Boom {\n"
    "    static int pick(int[] data, int index) {\n"
    "        return data[index];\n"  // 3
    "    }\n"
    "    public static void main(String[] args) {\n"
    "        int[] data = {1, 2, 3};\n"  // 6
    "        System.out.println(pick(data, 3));\n"
    "    }\n"
    "}\n";

// Lines 4, 5 and 9 hold no code, nor does the class's own line; 12 ends the file's code.
inline const std::string kGaps =
    "public class Gaps {\n"  // 1
    "    public static void main(String[] args) {\n"
    "        int a = 1;\n"   // 3
    "\n"                     // 4
    "        // count up\n"  // 5
    "        a++;\n"         // 6
    "        if (a > 1) {\n"
    "            a += 10;\n"
    "        }\n"                       // 9
    "        System.out.println(a);\n"  // 10
    "    }\n"
    "}\n";  // 12

inline const std::string kQuit =
    "public class Quit {\n"
    "    public static void main(String[] args) {\n"
    "        System.out.println(\"bye\");\n"
    "        System.exit(3);\n"
    "    }\n"
    "}\n";

inline const std::string kAsk =
    "import java.util.Scanner;\n"
    "public class Ask {\n"
    "    public static void main(String[] args) {\n"
    "        Scanner in = new Scanner(System.in);\n"
    "        System.out.println(\"Your name? \" + in.nextLine());\n"
    "    }\n"
    "}\n";

// A student's program with a Scanner, a linked list of five nodes and a null name.
inline const std::string kNodes =
    "import java.util.Scanner;\n"
    "public class Nodes {\n"
    "    static class Node {\n"
    "        int value; Node next;\n"
    "        Node(int value, Node next) { this.value = value; this.next = next; }\n"
    "    }\n"
    "    static String name;\n"
    "    public static void main(String[] args) {\n"
    "        Scanner in = new Scanner(\"3 4\");\n"  // 9
    "        int[] counts = {1, 2, 3};\n"
    "        Node head = new Node(1, new Node(2, new Node(3,\n"
    "                new Node(4, new Node(5, null)))));\n"
    "        int first = in.nextInt();\n"                   // 13
    "        counts[0] = first;\n"                          // 14
    "        System.out.println(first + name.length());\n"  // 15
    "    }\n"
    "}\n";
inline constexpr int kReadLine = 13;
inline constexpr int kNpeLine = 15;

// A program of two files: Main makes a Dog and calls its method.
inline const std::string kMainOfDog =
    "public class Main {\n"
    "    public static void main(String[] args) {\n"
    "        Dog rex = new Dog();\n"  // 3
    "        rex.bark(2);\n"          // 4
    "        System.out.println(\"done \" + rex.barks);\n"
    "    }\n"
    "}\n";
