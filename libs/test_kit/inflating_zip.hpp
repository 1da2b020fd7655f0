#pragma once
// Zip files written to disk as they are made, whose entries may hold gigabytes: a run of one
// byte deflates block after block to the same bytes, so such an entry costs what it
// compresses to (about a thousandth of it) to make, and noise is stored as it is. Neither is
// ever held whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace test_kit {

struct MadeEntry {
    std::string name;
    std::string head;        // the entry's first bytes
    std::uint64_t size = 0;  // its bytes in all; less than the head's size means the head alone
    char fill = ' ';         // what follows the head
    // What follows the head is noise that no compression shrinks (the same for the same
    // size), stored without compression.
    bool noise = false;
    // The size the headers give, when they lie about it.
    std::optional<std::uint64_t> claimed{};
};

// Writes the zip (no zip64: every size and offset below 4 GiB), entries in the order given.
// Throws std::runtime_error.
void write_zip_file(const std::filesystem::path& file, std::span<const MadeEntry> entries);

}  // namespace test_kit
