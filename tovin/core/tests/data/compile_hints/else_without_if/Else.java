public class Else {
    public static void main(String[] args) {
        int x = 3;
        if (x > 2);
            System.out.println("big");
        else
            System.out.println("small");
    }
}
