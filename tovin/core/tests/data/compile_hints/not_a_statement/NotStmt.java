public class NotStmt {
    public static void main(String[] args) {
        int x = 3;
        x + 1;
    }
}
