public class Paren {
    public static void main(String[] args) {
        System.out.println("sum" + (1 + 2);
    }
}
