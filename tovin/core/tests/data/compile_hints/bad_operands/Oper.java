public class Oper {
    public static void main(String[] args) {
        String s = "a";
        boolean b = s > 3;
    }
}
