#pragma once
// Pack archives read where they lie, a file held open or bytes in memory: zip entries visited
// through the central directory, one entry read whole under a bound or streamed piece by
// piece, and the check that an entry name stays inside its folder.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/archive_directory_bound.hpp"

struct archive;

namespace vexora {

// The most bytes of a document read out of an archive (a pack's index or manifest, its icon):
// the bound every document the launcher reads into memory keeps to.
inline constexpr std::uint64_t kArchiveDocumentLimit = platform::kDefaultBodyLimit;

// The bytes of a pack archive: a file held open, so that the file read stays the one opened
// when its path is replaced or removed meanwhile, or bytes in memory. Cheap to copy: copies
// share them, and may be read from several threads at once.
class PackBytes {
public:
    // Io on the path as given when it cannot be opened or is a folder.
    static CoreResult<PackBytes> open_file(const std::filesystem::path& file);
    // A file opened by the caller (a download handed back open); read from its start.
    static PackBytes of_open_file(std::shared_ptr<std::FILE> file);
    static PackBytes in_memory(std::string bytes);

    // What the zip reader reads from; defined beside it.
    struct Source;
    const Source& source() const { return *source_; }

private:
    explicit PackBytes(std::shared_ptr<const Source> source) : source_(std::move(source)) {}
    std::shared_ptr<const Source> source_;
};

// A zip archive read through its central directory (a zip cut off before its end record does
// not open). Cheap to copy.
class PackArchive {
public:
    const PackBytes& bytes() const { return bytes_; }
    const DirectoryBound& bound() const { return bound_; }

private:
    friend CoreResult<PackArchive> open_pack_archive(PackBytes bytes, DirectoryBound bound);
    PackArchive(PackBytes bytes, DirectoryBound bound) : bytes_(std::move(bytes)), bound_(bound) {}
    PackBytes bytes_;
    DirectoryBound bound_;
};

// Modpack "open modpack archive: {}" with the zip reader's text, or with the bound its
// directory passes (directory_past_bound), found before the reader takes the directory in.
CoreResult<PackArchive> open_pack_archive(PackBytes bytes, DirectoryBound bound = {});
CoreResult<PackArchive> open_pack_archive(std::string bytes);

// One entry as the central directory names it.
struct ArchiveEntry {
    enum class Kind { File, Folder, Link, Other };  // Other: devices, fifos
    std::string name{};  // UTF-8; names without the UTF-8 flag read as code page 437
    Kind kind = Kind::File;
    bool encrypted = false;
};

class EntryReader;
// Answers false to stop the visit early; an error ends it with that error.
using EntryVisitor = std::function<CoreResult<bool>(const ArchiveEntry&, const EntryReader&)>;

// The current entry's content, valid only during the visit of that entry, and taken at most
// once. Damaged data or a CRC error is Modpack "read {name}: {}".
class EntryReader {
public:
    // The whole content, at most `limit` bytes; past it Modpack "read {name}: the entry
    // exceeds the limit of {limit} bytes", found as soon as the central directory or the
    // inflated bytes show it.
    CoreResult<std::string> read(std::uint64_t limit = kArchiveDocumentLimit) const;
    // The content in pieces of at most 64 KiB, each handed to `sink`, which answers false to
    // stop there.
    CoreResult<void> stream(const std::function<bool(std::string_view)>& sink) const;

private:
    friend CoreResult<void> visit_pack_entries(const PackArchive&, const EntryVisitor&, bool);
    EntryReader(::archive* a, const std::string& name, std::optional<std::uint64_t> size)
        : archive_(a), name_(name), size_(size) {}
    ::archive* archive_;
    const std::string& name_;
    std::optional<std::uint64_t> size_;  // as the central directory gives it
};

// Visits the entries in central-directory order. A header that cannot be read ends the visit
// with Modpack "read archive entry: {}", or with `skip_unreadable` is passed over; names that
// pass the archive's bound in bytes end it with "read archive entry: {names_past_bound}".
CoreResult<void> visit_pack_entries(const PackArchive& archive, const EntryVisitor& visit,
                                    bool skip_unreadable = false);

// Whether an entry name stays inside the folder it would be unpacked to: no NUL, no root or
// drive at its start, and no ".." that climbs above the top at any point ("." is allowed).
bool entry_stays_inside(std::string_view name);

// The entry stored under exactly `name` (no case folding), as bytes, at most
// kArchiveDocumentLimit of them: Modpack "modpack is missing {name}" or "read {name}: {}".
CoreResult<std::string> read_archive_bytes(const PackArchive& archive, std::string_view name);
// The same as UTF-8 text; text that is not UTF-8 is "read {name}: stream did not contain
// valid UTF-8".
CoreResult<std::string> read_archive_entry(const PackArchive& archive, std::string_view name);

}  // namespace vexora
