import java.util.Scanner;
public class End {
    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
        String line = in.nextLine();
    }
}
