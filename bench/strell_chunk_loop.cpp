// The floor for a one-pass character engine: reads 64 KiB chunks, switches on every byte
// (keeping a few counters, as an engine does) and writes 64 KiB chunks with each LF as CR LF.
//   usage: strell_chunk_loop INPUT OUTPUT   (the counters go to standard output)
#include <cstddef>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: strell_chunk_loop INPUT OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (in == nullptr || out == nullptr) {
        return 1;
    }
    constexpr std::size_t CHUNK = 64 * 1024;
    static unsigned char input[CHUNK];
    static unsigned char output[2 * CHUNK];
    long long lines = 0, braces = 0, parens = 0, statements = 0, blanks = 0;
    for (std::size_t n; (n = std::fread(input, 1, CHUNK, in)) > 0;) {
        std::size_t used = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = input[i];
            switch (c) {
                case '\n':
                    ++lines;
                    output[used++] = '\r';
                    break;
                case ' ':
                case '\t':
                    ++blanks;
                    break;
                case '{':
                    ++braces;
                    break;
                case '}':
                    --braces;
                    break;
                case '(':
                    ++parens;
                    break;
                case ')':
                    --parens;
                    break;
                case ';':
                    ++statements;
                    break;
                default:
                    break;
            }
            output[used++] = c;
        }
        if (std::fwrite(output, 1, used, out) != used) {
            return 1;
        }
    }
    std::fclose(in);
    std::printf("%lld lines, %lld braces, %lld parens, %lld statements, %lld blanks\n", lines,
                braces, parens, statements, blanks);
    return std::fclose(out) == 0 ? 0 : 1;
}
