public class Sub {
    public static void main(String[] args) {
        String s = "abc";
        System.out.println(s.charAt(5));
    }
}
