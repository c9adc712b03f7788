public class Bracket {
    public static void main(String[] args) {
        int[] marks = new int[3;
    }
}
