#include "app/shell/shell_trace.hpp"

#include <cstdlib>

#include "platform/file_io.hpp"
#include "platform/path_text.hpp"

namespace app::shell {

ShellTrace::ShellTrace() {
    const char* path = std::getenv("VEXORA_SHELL_TRACE");
    if (path == nullptr || *path == '\0') return;
    // The permission bits fopen gives a file it makes.
    if (auto opened = platform::open_file_stream(platform::path_from_text(path),
                                                 platform::OpenMode::append, {.mode = 0666}))
        file_ = *opened;
}

ShellTrace::~ShellTrace() {
    if (file_ != nullptr) std::fclose(file_);
}

void ShellTrace::line(std::string_view kind, std::string_view detail) {
    if (file_ == nullptr) return;
    std::fprintf(file_, "%.*s %.*s\n", static_cast<int>(kind.size()), kind.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::fflush(file_);
}

}  // namespace app::shell
