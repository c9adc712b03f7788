public class Imp {
    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
    }
}
