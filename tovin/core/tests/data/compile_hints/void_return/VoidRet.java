public class VoidRet {
    static void show() {
        return 5;
    }
}
