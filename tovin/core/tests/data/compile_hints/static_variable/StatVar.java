public class StatVar {
    int count;
    public static void main(String[] args) {
        count = 1;
    }
}
