public class IntDot {
    public static void main(String[] args) {
        int n = 5;
        System.out.println(n.length());
    }
}
