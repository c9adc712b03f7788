public class Cond {
    public static void main(String[] args) {
        int x = 3;
        if (x = 4) {
            System.out.println(x);
        }
    }
}
