public class NoType {
    public static show() {
    }
}
