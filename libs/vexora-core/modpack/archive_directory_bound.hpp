#pragma once
// The bound on a zip's central directory, checked before the zip reader takes it in: the
// reader keeps a record of every entry the directory lists before the first is visited, so a
// pack of a million tiny entries would cost gigabytes and minutes before anything is refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vexora {

struct DirectoryBound {
    // The largest modpacks list some tens of thousands of files; 200,000 is far past any of
    // them, and the reader's records for that many stay within some tens of MiB.
    std::uint64_t entries = 200'000;
    // The directory's own bytes (fixed headers, names, extra fields, comments), and the names
    // the entries' own headers give: 64 MiB holds 200,000 entries with names of 280 bytes.
    std::uint64_t bytes = std::uint64_t{64} << 20;
};

// Reads exactly `out.size()` bytes at `at`; false when they cannot be read.
using ReadAt = std::function<bool(std::uint64_t at, std::span<char> out)>;

// The text naming the bound that the directory of a zip of `size` bytes passes, found
// without reading further than the bound: "the archive holds more than {entries} entries (the
// most this launcher reads)" or "the archive's directory holds more than {bytes} bytes (the
// most this launcher reads)". Nothing when it keeps within it, or when no end record is
// found (the zip reader then refuses the archive itself).
std::optional<std::string> directory_past_bound(std::uint64_t size, const ReadAt& read,
                                                const DirectoryBound& bound);

// The text for names that pass the bound's bytes as the entries are visited.
std::string names_past_bound(const DirectoryBound& bound);

}  // namespace vexora
