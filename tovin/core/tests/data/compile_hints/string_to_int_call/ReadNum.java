public class ReadNum {
    public static void main(String[] args) {
        String typed = "5";
        int n = typed;
    }
}
