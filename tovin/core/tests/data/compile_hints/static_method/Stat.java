public class Stat {
    void greet() {
    }
    public static void main(String[] args) {
        greet();
    }
}
