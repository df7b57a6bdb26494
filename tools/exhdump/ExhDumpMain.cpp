// exhdump FILE.exh: prints the settings, the whole-market figures and the books of a saved
// back-test result. Exit code 1 when the file cannot be read.
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <string>
#include "tools/exhdump/ExhDump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: exhdump FILE.exh\n", stderr);
        return 2;
    }
    // The text carries its own line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::string text;
    const bool read = DumpExhFile(argv[1], text);
    std::fwrite(text.data(), 1, text.size(), read ? stdout : stderr);
    return read ? 0 : 1;
}
