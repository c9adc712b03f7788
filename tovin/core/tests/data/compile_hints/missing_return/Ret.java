public class Ret {
    static int twice(int x) {
        if (x > 0) {
            return 2 * x;
        }
    }
}
