public class Str {
    public static void main(String[] args) {
        System.out.println("hello);
    }
}
