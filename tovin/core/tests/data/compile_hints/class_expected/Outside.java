public class Outside {
}
void stray() {
}
