public class Ident {
    int = 5;
}
