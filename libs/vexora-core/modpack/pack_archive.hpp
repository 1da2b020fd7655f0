#pragma once
// Pack archives read from memory: zip entries visited through the central directory, single
// entries read as bytes or UTF-8 text, and the check that an entry name stays inside its folder.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// A zip archive held in memory and read through its central directory (a zip cut off before
// its end record does not open). Cheap to copy: copies share the bytes.
class PackArchive {
public:
    const std::string& bytes() const { return *bytes_; }

private:
    friend CoreResult<PackArchive> open_pack_archive(std::string bytes);
    explicit PackArchive(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    std::shared_ptr<const std::string> bytes_{};
};

// Modpack "open modpack archive: {}" with the zip reader's text.
CoreResult<PackArchive> open_pack_archive(std::string bytes);

// One entry as the central directory names it.
struct ArchiveEntry {
    enum class Kind { File, Folder, Link, Other };  // Other: devices, fifos
    std::string name{};  // UTF-8; names without the UTF-8 flag read as code page 437
    Kind kind = Kind::File;
    bool encrypted = false;
};

// Reads the current entry's whole content; Modpack "read {name}: {}" on damaged data or a CRC
// error. Valid only during the visit of that entry.
using EntryReader = std::function<CoreResult<std::string>()>;
// Answers false to stop the visit early; an error ends it with that error.
using EntryVisitor = std::function<CoreResult<bool>(const ArchiveEntry&, const EntryReader&)>;

// Visits the entries in central-directory order. A header that cannot be read ends the visit
// with Modpack "read archive entry: {}", or with `skip_unreadable` is passed over.
CoreResult<void> visit_pack_entries(const PackArchive& archive, const EntryVisitor& visit,
                                    bool skip_unreadable = false);

// Whether an entry name stays inside the folder it would be unpacked to: no NUL, no root or
// drive at its start, and no ".." that climbs above the top at any point ("." is allowed).
bool entry_stays_inside(std::string_view name);

// The entry stored under exactly `name` (no case folding), as bytes: Modpack "modpack is
// missing {name}" or "read {name}: {}".
CoreResult<std::string> read_archive_bytes(const PackArchive& archive, std::string_view name);
// The same as UTF-8 text; text that is not UTF-8 is "read {name}: stream did not contain
// valid UTF-8".
CoreResult<std::string> read_archive_entry(const PackArchive& archive, std::string_view name);

}  // namespace vexora
