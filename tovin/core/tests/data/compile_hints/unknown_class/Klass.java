public class Klass {
    public static void main(String[] args) {
        Strng name = "Ann";
    }
}
