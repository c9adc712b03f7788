public class Start {
    public static void main(String[] args) {
        int x = 3 + ;
    }
}
