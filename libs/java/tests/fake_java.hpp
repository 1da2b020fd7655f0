#pragma once
// Test fixtures: a temporary folder, and shell scripts standing in for Java executables.

#include <filesystem>
#include <string>
#include <string_view>

namespace java::testing {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An executable script at `file` that prints the given bytes, exactly, on each stream.
void write_script(const std::filesystem::path& file, std::string_view on_stderr,
                  std::string_view on_stdout = {});
// `folder/bin/java` reporting the version text the way a real Java does; returns its path.
std::filesystem::path write_fake_java(const std::filesystem::path& folder,
                                      std::string_view version);
void write_text(const std::filesystem::path& file, std::string_view text);

}  // namespace java::testing
