public class Var {
    public static void main(String[] args) {
        int count = 3;
        System.out.println(cuont);
    }
}
