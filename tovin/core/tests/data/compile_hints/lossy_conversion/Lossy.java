public class Lossy {
    public static void main(String[] args) {
        int half = 7 / 2.0;
    }
}
