#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_kit {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "vexora-test");
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes `bytes` to `file` in place, making its folders first. Throws std::runtime_error.
void write_file(const std::filesystem::path& file, std::string_view bytes);

// The whole file, or "<missing>" when it cannot be read, so a comparison names the absence.
std::string contents(const std::filesystem::path& file);

// The pid of a child that has already ended and been reaped: what a killed run's leftovers
// carry in their names.
int ended_pid();

}  // namespace test_kit
