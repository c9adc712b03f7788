public class Twice {
    public static void main(String[] args) {
        int i = 0;
        for (int i = 0; i < 3; i++) {
        }
    }
}
