#pragma once
// .tar.gz archives made in memory, for the tests of what unpacks them (Java runtimes).

#include <cstddef>
#include <string>
#include <vector>

namespace test_kit {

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

// Bytes that gzip cannot shrink, so that an archive holding them is as big as they are.
std::string incompressible(std::size_t size);

// A JRE as Temurin lays it out, "<top>/bin/java" a shell script with `body` after its first
// line; by default it reports `version` as a Java does.
std::vector<TarEntry> jre_entries(const std::string& top, const std::string& version,
                                  const std::string& body = "");

}  // namespace test_kit
