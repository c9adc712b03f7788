public class Unreach {
    static int one() {
        return 1;
        System.out.println("never");
    }
}
