/*
 * Reads zip archives from memory, places their override files in a game folder and derives display
 * names from file names. An opened archive keeps nothing but its bytes: a visit builds its own
 * reader and walks the entries from the start, so one archive can be passed over several times.
 * Placing an override weighs the file on disk against the previous install's manifest and the one
 * being built, and updates the latter. The order matters: the previous state is loaded first,
 * extraction fills the next manifest, and after that the files that left the pack can be told from
 * those it still has.
 */
#include "vexora-core/modpack/content_helpers.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"
#include "platform/staged_file.hpp"
#include "platform/unicode_case.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

using ReaderPtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// libarchive converts entry names to the calling thread's locale; a UTF-8 one for the time of
// a read gives UTF-8 names whatever the process locale is.
class Utf8Names {
public:
    // uselocale changes the calling thread alone, so other threads keep their locale. Where
    // C.UTF-8 is not available newlocale gives null, the thread's locale stays as it was and the
    // destructor has nothing to undo.
    Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        if (utf8_) previous_ = uselocale(utf8_);
    }
    // A copy would restore and free the same locale a second time.
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;
    ~Utf8Names() {
        if (!utf8_) return;
        // The thread must leave the locale before it is freed, since a freed locale may not stay
        // in use.
        uselocale(previous_);
        freelocale(utf8_);
    }

private:
    locale_t utf8_;
    // Overwritten by what uselocale returns, which is LC_GLOBAL_LOCALE as well for a thread that
    // never set a locale of its own.
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

std::string archive_text(archive* a) {
    // libarchive gives null when it recorded no text, and a std::string must not be built from
    // null.
    const char* text = archive_error_string(a);
    return text ? text : "unknown archive error";
}

// A zip reader over the bytes, through the central directory; names without the UTF-8 flag
// are read as code page 437 so that nothing depends on the process locale.
std::expected<ReaderPtr, std::string> open_reader(const std::string& bytes) {
    ReaderPtr a(archive_read_new(), archive_read_free);
    if (!a) return std::unexpected(std::string("out of memory"));
    // The reader keeps a pointer into `bytes`, not a copy, so the string must outlive it. The
    // charset option may answer with a warning and still pass; the other two calls must succeed
    // fully. On failure the text is copied out before the deleter frees the reader that owns it.
    if (archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK ||
        archive_read_set_format_option(a.get(), "zip", "hdrcharset", "CP437") < ARCHIVE_WARN ||
        archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return std::unexpected(archive_text(a.get()));
    return a;
}

// A zip of no entries is its end record alone, which libarchive does not open; it is a valid
// archive all the same.
bool is_empty_zip(std::string_view bytes) {
    // The end record is 22 fixed bytes, led by this signature and followed by an optional comment.
    if (bytes.size() < 22 || bytes.substr(0, 4) != std::string_view("PK\x05\x06", 4)) return false;
    // Zip numbers are little-endian: bytes 05 01 read as 5 + 256 = 261. The cast to unsigned char
    // keeps bytes from 0x80 up from turning negative where char is signed.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) +
               256 * static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1]));
    };
    // Offsets 8 and 10 hold the entry counts for this disk and in total, offset 20 the comment's
    // length. With a 5-byte comment the whole must be exactly 27 bytes, so other data around the
    // record rules it out.
    return u16(8) == 0 && u16(10) == 0 && 22 + u16(20) == bytes.size();
}

std::string entry_name(archive_entry* entry) {
    // Null means the name has no UTF-8 form; the raw bytes then go through utf8_lossy, and an
    // entry without any name gets the empty string.
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    const char* raw = archive_entry_pathname(entry);
    return raw ? utf8_lossy(raw) : std::string();
}

ArchiveEntry::Kind entry_kind(archive_entry* entry) {
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
            return ArchiveEntry::Kind::File;
        case AE_IFDIR:
            return ArchiveEntry::Kind::Folder;
        case AE_IFLNK:
            return ArchiveEntry::Kind::Link;
        default:
            return ArchiveEntry::Kind::Other;
    }
}

// Drains the current entry in pieces of up to 64 KiB until a read of zero bytes marks its end. The
// reader only moves forward, so the content can be taken once in a visit of the entry. An error
// drops what was read so far.
CoreResult<std::string> read_data(archive* a, const std::string& name) {
    std::string out;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
        if (n < 0)
            return std::unexpected(
                CoreError::modpack(fmt::format("read {}: {}", name, archive_text(a))));
        if (n == 0) return out;
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

// The lossy conversion changes just what is not UTF-8, so text that comes back equal was valid.
bool valid_utf8(std::string_view text) { return utf8_lossy(text) == text; }

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool under_saves(std::string_view relative) { return starts_with(relative, "saves/"); }

std::optional<std::string> read_whole(const std::filesystem::path& file) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) return std::nullopt;
    auto bytes = platform::read_file(file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// A record without a hash matches nothing, so its file is treated as changed rather than as the
// pack's own. Hashing in the record's format lets records with different hash formats be compared.
bool matches_record(std::string_view bytes, const packwiz::FileRecord& record) {
    return !record.hash.empty() &&
           modplatform::same_digest(modplatform::hash_hex(record.hash_format, bytes), record.hash);
}

// "overrides" and "overrides//" both become "overrides/". The closing slash keeps a sibling such
// as "overrides-extra/a" from matching.
std::string folder_prefix(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return fmt::format("{}/", folder);
}

// The relative path of an override entry below `prefix`, or nothing when the entry is not one.
std::optional<std::string> override_path(const ArchiveEntry& entry, std::string_view prefix) {
    if (entry.kind != ArchiveEntry::Kind::File) return std::nullopt;
    // A name that ends in a separator denotes a folder even when the entry's type says file.
    if (ends_with(entry.name, "/") || ends_with(entry.name, "\\")) return std::nullopt;
    if (!platform::check_relative_path(entry.name)) return std::nullopt;
    // Requiring more than the prefix means the result is never empty: below "overrides/",
    // "overrides/config/a.txt" gives "config/a.txt" and "overrides/" gives nothing.
    if (!starts_with(entry.name, prefix) || entry.name.size() <= prefix.size()) return std::nullopt;
    return entry.name.substr(prefix.size());
}

// Places one override's final content, keeping what the user changed since the last install.
CoreResult<void> place_override(const std::filesystem::path& game_dir, const std::string& relative,
                                const std::string& content, const packwiz::Manifest& previous,
                                packwiz::Manifest& next) {
    const packwiz::FileRecord record = sha512_record(content);
    const auto current = read_whole(game_dir / relative);
    // Leaves the file on disk alone. A carried record still holds the pack's hash, not the user's,
    // so the next install again sees the file as changed. Without one the path is dropped from
    // next.files, and no later run takes the file for the pack's.
    const auto keep = [&](std::optional<packwiz::FileRecord> carried) {
        if (carried)
            next.files[relative] = std::move(*carried);
        else
            next.files.erase(relative);
        add_managed_mod(next, relative, "local");
        return CoreResult<void>{};
    };
    if (current) {
        // The content is already there, so recording it is enough and the file is not touched.
        if (matches_record(*current, record)) {
            next.files[relative] = record;
            add_managed_mod(next, relative, "local");
            return {};
        }
        const auto placed = next.files.find(relative);
        // True when the file still has the record that this install entered for it, for example
        // after a download. It is then not the user's version, and the checks for user changes
        // below are passed over.
        const bool placed_now =
            placed != next.files.end() && matches_record(*current, placed->second);
        const auto before = previous.files.find(relative);
        if (!placed_now) {
            // An existing save is kept whatever its content, with its earlier record if it had
            // one.
            if (under_saves(relative))
                return keep(before == previous.files.end() ? std::nullopt
                                                           : std::optional(before->second));
            // With A as the recorded content: disk B and pack A keeps B, because only the user
            // changed it. Disk B and pack C writes C, and so does disk A and pack C.
            if (before != previous.files.end() && !matches_record(*current, before->second) &&
                matches_record(content, before->second))
                return keep(before->second);
        }
    }
    if (auto written = write_game_file(game_dir, relative, content); !written)
        return std::unexpected(std::move(written.error()));
    // Recorded after the write has succeeded, so that `next` never claims content that did not
    // reach the disk.
    next.files[relative] = record;
    add_managed_mod(next, relative, "local");
    return {};
}

// Bytes in the character that starts at `at`, judged by its first byte: 0x41 gives 1, 0xC3 gives
// 2, 0xE2 gives 3. `at` must lie inside the text. The result is capped at what is left, so a
// sequence cut off at the end does not lead past it.
std::size_t code_point_length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, text.size() - at);
}

bool is_separator(char c) { return c == ' ' || c == '+' || c == '-' || c == '_'; }

// The result is a view into `text` and lives no longer than it; text of separators alone gives an
// empty view.
std::string_view trim_separators(std::string_view text) {
    while (!text.empty() && is_separator(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_separator(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Archives ------------------------------------------------------------------------------------

CoreResult<PackArchive> open_pack_archive(std::string bytes) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    // Has to come before the trial open below, which would turn an archive without entries into an
    // error.
    if (is_empty_zip(*shared)) return PackArchive(std::move(shared));
    const Utf8Names names;
    // A trial open whose reader is freed at once. It reports bytes that do not open as a zip here
    // instead of at the first visit.
    if (auto reader = open_reader(*shared); !reader)
        return std::unexpected(
            CoreError::modpack(fmt::format("open modpack archive: {}", reader.error())));
    return PackArchive(std::move(shared));
}

CoreResult<void> visit_pack_entries(const PackArchive& archive, const EntryVisitor& visit,
                                    bool skip_unreadable) {
    if (is_empty_zip(archive.bytes())) return {};
    // Declared before the reader and so destroyed after it: the locale covers each name conversion
    // in the loop. The visitor runs under it as well.
    const Utf8Names names;
    auto reader = open_reader(archive.bytes());
    if (!reader)
        return std::unexpected(
            CoreError::modpack(fmt::format("read archive entry: {}", reader.error())));
    ::archive* a = reader->get();
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) return {};
        // libarchive's codes fall from OK through WARN and FAILED to FATAL, and a warning still
        // delivers a usable entry. After FATAL the reader cannot go on, so that ends the visit
        // even with `skip_unreadable`; repeating the call would make no progress.
        if (status < ARCHIVE_WARN || entry == nullptr) {
            if (status != ARCHIVE_FATAL && skip_unreadable) continue;
            return std::unexpected(
                CoreError::modpack(fmt::format("read archive entry: {}", archive_text(a))));
        }
        ArchiveEntry info;
        info.name = entry_name(entry);
        info.kind = entry_kind(entry);
        info.encrypted = archive_entry_is_encrypted(entry) != 0;
        // Refers to `info` of this turn and to the open reader, so a visitor must not keep a copy
        // for later. An entry whose content is not read is skipped by the next header call.
        const EntryReader read = [a, &info] { return read_data(a, info.name); };
        auto more = visit(info, read);
        // An error from the visitor is passed on unchanged, while a plain false ends the visit as
        // a success.
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) return {};
    }
}

CoreResult<std::string> read_archive_bytes(const PackArchive& archive, std::string_view name) {
    std::optional<std::string> found;
    auto visited = visit_pack_entries(
        archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
            // The first entry with this name is taken and the visit stops there, so later
            // duplicates are not reached.
            if (entry.name != name) return true;
            auto bytes = read();
            if (!bytes) return std::unexpected(std::move(bytes.error()));
            found = std::move(*bytes);
            return false;
        });
    if (!visited) return std::unexpected(std::move(visited.error()));
    // An entry of zero bytes sets `found` to an empty string and so counts as present.
    if (!found)
        return std::unexpected(CoreError::modpack(fmt::format("modpack is missing {}", name)));
    return std::move(*found);
}

CoreResult<std::string> read_archive_entry(const PackArchive& archive, std::string_view name) {
    auto bytes = read_archive_bytes(archive, name);
    // Looks only at content that was read; a read error goes back to the caller as it is.
    if (bytes && !valid_utf8(*bytes))
        return std::unexpected(
            CoreError::modpack(fmt::format("read {}: stream did not contain valid UTF-8", name)));
    return bytes;
}

// Game files ----------------------------------------------------------------------------------

CoreResult<void> write_game_file(const std::filesystem::path& game_dir, std::string_view relative,
                                 std::string_view bytes) {
    // The check must come before the join, because joining an absolute path discards the left
    // side: "game" / "/a/b" is "/a/b".
    if (!platform::check_relative_path(relative))
        return std::unexpected(CoreError::io(std::filesystem::path(std::string(relative)),
                                             std::string("unsafe path in pack")));
    const std::filesystem::path target = game_dir / std::string(relative);
    const std::filesystem::path folder = target.parent_path();
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // A folder that already exists is not an error here.
    if (code) return std::unexpected(CoreError::io(folder, code));
    // The rename alone keeps readers (a running game) from half a file.
    if (auto written = platform::write_staged(target, bytes); !written)
        return std::unexpected(CoreError::io(target, written.error()));
    return {};
}

bool file_matches_sha512(const std::filesystem::path& game_dir, std::string_view relative,
                         const std::optional<std::string>& expected) {
    if (!expected || !platform::check_relative_path(relative)) return false;
    const auto bytes = read_whole(game_dir / std::string(relative));
    // An empty file never matches, not even when the expected text is the hash of empty content.
    if (!bytes || bytes->empty()) return false;
    return modplatform::same_digest(modplatform::hash_hex("sha512", *bytes), *expected);
}

bool file_matches_record(const std::filesystem::path& game_dir, std::string_view relative,
                         const packwiz::FileRecord& record) {
    if (!platform::check_relative_path(relative)) return false;
    // An empty file can match here, unlike in file_matches_sha512, since a pack may ship empty
    // files and record them.
    const auto bytes = read_whole(game_dir / std::string(relative));
    return bytes && matches_record(*bytes, record);
}

packwiz::FileRecord sha512_record(std::string_view bytes) {
    return {modplatform::hash_hex("sha512", bytes), "sha512"};
}

// Overrides -----------------------------------------------------------------------------------

CoreResult<PackInstallTarget> pack_install_target(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id) {
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    auto state_path = packwiz_state_path(data_dir, instance_id);
    if (!state_path) return std::unexpected(std::move(state_path.error()));
    auto previous = packwiz::load_manifest(*state_path);
    // An unreadable state ends the call. Going on with an empty one would lose the records by
    // which changed files are recognised and kept.
    if (!previous) return std::unexpected(core_error_from_packwiz(previous.error()));
    return PackInstallTarget{std::move(*game), std::move(*state_path), std::move(*previous)};
}

CoreResult<void> extract_pack_folders(const PackArchive& archive,
                                      std::span<const std::string> folders,
                                      const std::filesystem::path& game_dir,
                                      const packwiz::Manifest& previous, packwiz::Manifest& next) {
    // The index of a prefix is also its rank: a higher one wins over a lower one.
    std::vector<std::string> prefixes;
    for (const auto& folder : folders) prefixes.push_back(folder_prefix(folder));
    // The last folder holding a path gives its content: the others are not even read.
    std::map<std::string, std::size_t> final_folder;
    auto scanned = visit_pack_entries(
        archive, [&](const ArchiveEntry& entry, const EntryReader&) -> CoreResult<bool> {
            // A path seen for the first time starts at 0 through operator[], and the maximum then
            // raises it. A path held by folders 0 and 1 ends at 1 in whatever order the archive
            // lists them.
            for (std::size_t i = 0; i < prefixes.size(); ++i)
                if (auto relative = override_path(entry, prefixes[i]))
                    final_folder[*relative] = std::max(final_folder[*relative], i);
            return true;
        });
    if (!scanned) return scanned;
    std::set<std::string> done;
    // One pass over the archive for each folder. Stopping at an error leaves `next` with the files
    // placed up to then.
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        auto pass = visit_pack_entries(
            archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
                const auto relative = override_path(entry, prefixes[i]);
                // `done` settles duplicate entries within one folder: the first is placed and the
                // rest are passed over. Otherwise the second would find the first as placed by
                // this install and replace it.
                if (!relative || final_folder[*relative] != i || done.contains(*relative))
                    return true;
                auto content = read();
                if (!content) return std::unexpected(std::move(content.error()));
                if (auto placed = place_override(game_dir, *relative, *content, previous, next);
                    !placed)
                    return std::unexpected(std::move(placed.error()));
                // Also reached when the user's file was kept, so a duplicate does not raise the
                // question again.
                done.insert(*relative);
                return true;
            });
        if (!pass) return pass;
    }
    return {};
}

CoreResult<void> extract_pack_folder(const PackArchive& archive, std::string_view folder,
                                     const std::filesystem::path& game_dir,
                                     const packwiz::Manifest& previous, packwiz::Manifest& next) {
    // The span passed on points into this array, which lives until the call returns.
    const std::array<std::string, 1> folders{std::string(folder)};
    return extract_pack_folders(archive, folders, game_dir, previous, next);
}

// `next_files` must be complete before this runs, because a recorded path it lacks counts as
// having left the pack. Folders that become empty stay.
void remove_files_left_pack(const std::filesystem::path& game_dir,
                            const packwiz::Manifest& previous,
                            const std::map<std::string, packwiz::FileRecord>& next_files) {
    for (const auto& [relative, record] : previous.files) {
        if (next_files.contains(relative) || under_saves(relative)) continue;
        if (!platform::check_relative_path(relative)) continue;
        // A file the user changed since is theirs now.
        if (!file_matches_record(game_dir, relative, record)) continue;
        std::error_code ignored;
        const std::filesystem::path target = game_dir / relative;
        // symlink_status does not follow links, so a link now standing in the file's place is left
        // alone, although the hash check above reads through it. The error code forms keep a
        // failure from throwing and ending the loop.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ignored)))
            std::filesystem::remove(target, ignored);
    }
}

// Managed mods --------------------------------------------------------------------------------

void add_managed_mod(packwiz::Manifest& manifest, std::string_view path, std::string_view source,
                     const ManagedModIds& ids) {
    // "mods/a.jar" has the category "mods". A path without a slash is its own category and cannot
    // pass both checks below, since a bare "mods" has no extension.
    const std::size_t slash = path.find('/');
    const std::string_view category =
        slash == std::string_view::npos ? path : path.substr(0, slash);
    if (category != "mods" && category != "resourcepacks" && category != "shaderpacks") return;
    // The extensions are compared with letter case, so "mods/a.JAR" is not recorded.
    if (path.size() <= 3 || !(ends_with(path, ".jar") || ends_with(path, ".zip"))) return;
    // The first record of a path stays. A download entered with its ids therefore keeps them when
    // an override at the same path is later added as "local".
    for (const auto& mod : manifest.mods)
        if (mod.path == path) return;
    const std::size_t last = path.rfind('/');
    packwiz::ManagedMod mod;
    mod.name = std::string(last == std::string_view::npos ? path : path.substr(last + 1));
    mod.filename = mod.name;
    mod.path = std::string(path);
    mod.side = "client";
    mod.category = std::string(category);
    mod.source = std::string(source);
    mod.modrinth_id = ids.modrinth_id;
    mod.modrinth_version = ids.modrinth_version;
    mod.curseforge_id = ids.curseforge_id;
    mod.curseforge_file = ids.curseforge_file;
    manifest.mods.push_back(std::move(mod));
}

// Names ---------------------------------------------------------------------------------------

std::string capitalize_first(std::string_view word) {
    if (word.empty()) return {};
    // Measured in bytes, so a multi-byte first letter is mapped whole. The full mapping can
    // lengthen the word: "ß" becomes "SS".
    const std::size_t first = code_point_length(word, 0);
    return platform::unicode_full_upper(word.substr(0, first)) + std::string(word.substr(first));
}

std::string display_name_from_file(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string_view stem = file;
    if (ends_with(stem, ".jar") || ends_with(stem, ".zip")) stem.remove_suffix(4);

    // Lower-cased code point by code point, so that each lowered offset maps back to the stem.
    std::string lowered;
    // Lower-casing can change the byte count: "İ" takes 2 bytes and its lower case 3, so an offset
    // in `lowered` cannot be used on the stem directly. Each lowered byte points to the start of
    // the character it came from.
    std::vector<std::size_t> origin;  // stem offset of each lowered byte
    for (std::size_t at = 0; at < stem.size();) {
        const std::size_t n = code_point_length(stem, at);
        const std::string lower = platform::unicode_full_lower(stem.substr(at, n));
        lowered += lower;
        origin.insert(origin.end(), lower.size(), at);
        at += n;
    }
    std::size_t cut = stem.size();
    static constexpr std::array<std::string_view, 8> kMarkers{
        "fabric", "forge", "neoforge", "quilt", "-mc", "+mc", "_mc", "mc1."};
    // The earliest marker decides, so the order of the list does not matter: in
    // "jei-neoforge-1.2", "forge" is found at 7 and "neoforge" at 4, and the cut is 4.
    for (const auto marker : kMarkers) {
        const std::size_t found = lowered.find(marker);
        if (found != std::string::npos) cut = std::min(cut, origin[found]);
    }
    // Looks for a version number behind a separator. In "sodium-fabric-0.5.8+mc1.20.4" that is
    // offset 13, but "fabric" at 7 comes earlier; the cut leaves "sodium-", trimmed to "sodium".
    // Writing `i + 1 < size` keeps an empty stem from underflowing.
    for (std::size_t i = 0; i + 1 < stem.size(); ++i) {
        if (is_separator(stem[i]) && stem[i + 1] >= '0' && stem[i + 1] <= '9') {
            cut = std::min(cut, i);
            break;
        }
    }
    std::string_view kept = trim_separators(stem.substr(0, cut));
    // When the cut leaves nothing, as for a stem that begins with a marker, the whole file name
    // stands in.
    const std::string spaced = replace_char_pair(kept.empty() ? file : kept, '_', '-', ' ');

    std::string out;
    const std::string_view text = spaced;
    // Splits at white space of any length and joins the words with single spaces.
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t space = platform::unicode_space_length(text, at); space > 0) {
            at += space;
            continue;
        }
        std::size_t end = at;
        // Moves by whole characters, so the test for white space never starts inside one.
        while (end < text.size() && platform::unicode_space_length(text, end) == 0)
            end += code_point_length(text, end);
        if (!out.empty()) out += ' ';
        out += capitalize_first(text.substr(at, end - at));
        at = end;
    }
    // A name of white space alone yields no words and is returned as it was.
    return out.empty() ? std::string(file) : out;
}

bool entry_stays_inside(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    // "C:x" is refused as well as "C:\x", since a drive without a slash also leads out of the
    // folder.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name.front() == '/' || name.front() == '\\' || drive) return false;
    // Counts the levels below the top: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" goes 1,
    // 0, -1 and is refused at once, even though it descends again afterwards.
    int depth = 0;
    std::size_t start = 0;
    // `<=` lets a final separator produce one last empty part, which is ignored; the loop ends
    // when `start` passes the size. Both separators split, so "a\..\..\b" is judged like its form
    // with slashes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace vexora
