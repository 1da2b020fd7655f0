#pragma once
// What the pack installers and the preflight share: pack archives read from memory, game files
// written and checked below the game folder, overrides extracted with the user's changes kept,
// files that left a pack removed, managed mods recorded, and readable names of pack files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Archives ------------------------------------------------------------------------------------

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

// Game files ----------------------------------------------------------------------------------

// Writes game_dir/relative through a sibling "<file>.part.<pid>.<n>" renamed over the target, so
// a failed write keeps the previous file whole. A path that fails platform::check_relative_path
// is refused with Io "i/o error on {relative}: unsafe path in pack" and nothing is written;
// other failures are Io on the folder or the file.
CoreResult<void> write_game_file(const std::filesystem::path& game_dir, std::string_view relative,
                                 std::string_view bytes);

// Whether game_dir/relative exists, is not empty and has this SHA-512 (letter case aside).
// False without an expected text and for a path the pack may not name.
bool file_matches_sha512(const std::filesystem::path& game_dir, std::string_view relative,
                         const std::optional<std::string>& expected);

// Whether game_dir/relative still holds what `record` says, hashed in the record's format.
bool file_matches_record(const std::filesystem::path& game_dir, std::string_view relative,
                         const packwiz::FileRecord& record);

// A SHA-512 FileRecord of `bytes`.
packwiz::FileRecord sha512_record(std::string_view bytes);

// Overrides -----------------------------------------------------------------------------------

// Copies the files below each of `folders` ("overrides", then "client-overrides"; trailing '/'
// ignored) into the game folder and records them in next.files (SHA-512) and, where they
// qualify, next.mods (source "local"). A path that a later folder also holds is taken from the
// later folder only. Entries whose name fails platform::check_relative_path, folders, links and
// devices are skipped. The user's changes survive:
//  - a target the user changed since `previous` recorded it is kept (and its previous record
//    carried into `next`) while the pack's content for it is what `previous` recorded;
//  - an existing file under saves/ is never replaced;
//  - a path in next.files whose file still has that record (placed by this install, such as a
//    downloaded file) is replaced.
// A target that already holds the content is not rewritten. Modpack "read {}: {}" when an
// entry cannot be read, and write_game_file's error, end the call; files written stay.
// Where a pack install writes and what it found there: the game folder, the install-state
// file and the state it holds (empty when missing). The paths' errors, or the state's read
// error converted.
struct PackInstallTarget {
    std::filesystem::path game;
    std::filesystem::path state_path;
    packwiz::Manifest previous;
};
CoreResult<PackInstallTarget> pack_install_target(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id);

CoreResult<void> extract_pack_folders(const PackArchive& archive,
                                      std::span<const std::string> folders,
                                      const std::filesystem::path& game_dir,
                                      const packwiz::Manifest& previous, packwiz::Manifest& next);
// extract_pack_folders with one folder.
CoreResult<void> extract_pack_folder(const PackArchive& archive, std::string_view folder,
                                     const std::filesystem::path& game_dir,
                                     const packwiz::Manifest& previous, packwiz::Manifest& next);

// Deletes each file `previous` records that `next_files` does not, while it still has its
// recorded hash; never below saves/, never a path the pack may not name, never a folder.
// Failures are ignored.
void remove_files_left_pack(const std::filesystem::path& game_dir,
                            const packwiz::Manifest& previous,
                            const std::map<std::string, packwiz::FileRecord>& next_files);

// Managed mods --------------------------------------------------------------------------------

struct ManagedModIds {
    std::optional<std::string> modrinth_id{};
    std::optional<std::string> modrinth_version{};
    std::optional<std::int64_t> curseforge_id{};
    std::optional<std::int64_t> curseforge_file{};
};

// Appends a ManagedMod (side "client") for a ".jar" or ".zip" below mods, resourcepacks or
// shaderpacks, unless `mods` already holds that path; does nothing for any other path.
void add_managed_mod(packwiz::Manifest& manifest, std::string_view path, std::string_view source,
                     const ManagedModIds& ids = {});

// Names ---------------------------------------------------------------------------------------

// "mods/sodium-fabric-0.5.8+mc1.20.4.jar" -> "Sodium": the file name without its extension,
// loader and version parts, words capitalised.
std::string display_name_from_file(std::string_view path);
// The first character in upper case (full Unicode mapping), the rest kept.
std::string capitalize_first(std::string_view word);

}  // namespace vexora
