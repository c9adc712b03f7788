public class Cast {
    public static void main(String[] args) {
        Object o = "text";
        Integer n = (Integer) o;
    }
}
