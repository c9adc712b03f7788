public class Meth {
    public static void main(String[] args) {
        System.out.printn("hi");
    }
}
