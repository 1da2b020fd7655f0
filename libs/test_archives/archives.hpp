#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// What a zip's central directory says of one entry, and the flags of its local header, read
// from the bytes as written (for checks no reader shows: methods, times, modes, flags).
struct ZipHeader {
    std::string name;
    unsigned method = 0;
    unsigned dos_time = 0;
    unsigned dos_date = 0;
    unsigned flags = 0;        // general purpose bits of the central header
    unsigned local_flags = 0;  // the same bits of the local header
    unsigned unix_mode = 0;    // upper half of the external attributes
    std::vector<unsigned> extra_ids;
};
// In the order written. Throws std::runtime_error for bytes that are not such a zip.
std::vector<ZipHeader> zip_headers(const std::string& zip);

// One gzip stream of `raw` at compression level 6, as the game writes its NBT files.
std::string gzip(std::string_view raw);

}  // namespace test_kit
