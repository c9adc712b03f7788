public class Conv {
    public static void main(String[] args) {
        int n = "';' expected";
    }
}
