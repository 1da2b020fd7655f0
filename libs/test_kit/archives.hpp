#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace test_kit {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool folder = false;
    std::string link{};  // not empty: a symbolic link to this target, without bytes
};

// A zip archive (a jar) held in memory, its files deflated. Names go in exactly as given, so an
// entry may climb out of the folder it is extracted to. Throws std::runtime_error when libarchive
// refuses an entry.
std::string zip(std::span<const ZipEntry> entries);                // in the order given
std::string zip(const std::map<std::string, std::string>& files);  // name -> bytes, by name

// One gzip stream of `raw` at compression level 6, as the game writes its NBT files.
std::string gzip(std::string_view raw);

}  // namespace test_kit
