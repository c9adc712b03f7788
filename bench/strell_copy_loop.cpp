// The floor for a one-pass character filter: copies a file byte by byte with getc and putc.
//   usage: strell_copy_loop INPUT OUTPUT
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: strell_copy_loop INPUT OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (in == nullptr || out == nullptr) {
        return 1;
    }
    for (int c; (c = std::getc(in)) != EOF;) {
        std::putc(c, out);
    }
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
