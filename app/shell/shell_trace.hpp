#pragma once
// A record of what passed between the shell and its page, for whole-program tests: when
// VEXORA_SHELL_TRACE names a file, one line per page load, command call (its name only) and
// event delivery is appended to it, and the page's console messages go to standard error.
// Without the variable nothing is recorded.

#include <cstdio>
#include <string_view>

namespace app::shell {

class ShellTrace {
public:
    ShellTrace();  // opens the file the environment names, if any
    ~ShellTrace();
    ShellTrace(const ShellTrace&) = delete;
    ShellTrace& operator=(const ShellTrace&) = delete;

    bool enabled() const { return file_ != nullptr; }
    // Main thread only; every line is flushed at once, for a reader that waits on the file.
    void line(std::string_view kind, std::string_view detail);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app::shell
