public class Unrep {
    public static void main(String[] args) {
        Thread.sleep(100);
    }
}
