public class Eof {
    public static void main(String[] args) {
        System.out.println("hi");
    }
