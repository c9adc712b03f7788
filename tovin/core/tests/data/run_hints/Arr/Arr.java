public class Arr {
    public static void main(String[] args) {
        int[] marks = new int[5];
        for (int i = 0; i <= marks.length; i++) {
            marks[i] = i;
        }
    }
}
