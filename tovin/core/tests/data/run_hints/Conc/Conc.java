import java.util.ArrayList;
public class Conc {
    public static void main(String[] args) {
        ArrayList<String> names = new ArrayList<>();
        names.add("a");
        names.add("b");
        names.add("c");
        for (String n : names) {
            names.remove(n);
        }
    }
}
