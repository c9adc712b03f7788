public class Num {
    public static void main(String[] args) {
        int n = Integer.parseInt("abc");
    }
}
