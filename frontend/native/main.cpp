#include <cstdio>
#include <string_view>

#include "version.hpp"

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string_view command = argv[1];
        if (command == "-V" || command == "--version" || command == "version") {
            std::fwrite(vexora::version_text.data(), 1, vexora::version_text.size(), stdout);
            std::fputc('\n', stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    std::fputs("vexora: the launcher window is not available in this build\n", stderr);
    return 1;
}
