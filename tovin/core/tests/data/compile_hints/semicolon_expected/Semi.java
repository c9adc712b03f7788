public class Semi {
    public static void main(String[] args) {
        int total = 5
        System.out.println(total);
    }
}
