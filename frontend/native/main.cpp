#include <cstdio>
#include <string>
#include <vector>

#include "native/precheck.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto answer = native::precheck_output(args)) {
        std::fwrite(answer->data(), 1, answer->size(), stdout);
        // A full disk or a closed pipe must not pass for a printed answer.
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    std::fputs("vexora: the launcher window is not available in this build\n", stderr);
    return 1;
}
