#pragma once
// Small .tar.gz archives made in memory for the unpacking and Temurin tests.

#include <string>
#include <vector>

namespace java::testing {

struct TarEntry {
    enum class Type { File, Folder, Symlink, Hardlink };
    Type type = Type::File;
    std::string name;
    std::string content;  // a file's bytes, or a link's target
    int mode = 0644;
};

TarEntry tar_file(std::string name, std::string content, int mode = 0644);
TarEntry tar_folder(std::string name);
TarEntry tar_symlink(std::string name, std::string target);
TarEntry tar_hardlink(std::string name, std::string target);

std::string make_tar_gz(const std::vector<TarEntry>& entries);

// A JRE as Temurin lays it out, "<top>/bin/java" reporting the version.
std::vector<TarEntry> jre_entries(const std::string& top, const std::string& version);

}  // namespace java::testing
