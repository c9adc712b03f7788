public class IntText {
    public static void main(String[] args) {
        String s = 5;
    }
}
