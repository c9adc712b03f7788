public class Div {
    public static void main(String[] args) {
        int a = 7;
        int b = 0;
        System.out.println(a / b);
    }
}
