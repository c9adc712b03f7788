public class NoHint {
    public static void main(String[] args) {
        int x = 3;
        int y = x[0];
    }
}
