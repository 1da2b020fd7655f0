/*
 * Turns a world folder into a zip and lists the zips already made. backup_world and export_world
 * both check the folder with world_folder_to_zip, choose a name, let zip_beside fill a temporary
 * file in the target folder and move it to its final name only after that succeeded. Below them
 * zip_world_folder drives one WorldZipper through open, add_folder_tree and finish, in that order,
 * and stops at the first error. Whichever function holds the output file when a step fails removes
 * it before the error goes up.
 */
#include "vexora-core/world/world_backups.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <system_error>

#include "ordering/stable_sort.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/local_time.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/downloads_placement.hpp"
#include "vexora-core/world/entry_times.hpp"
#include "vexora-core/world/worlds.hpp"

namespace vexora {

namespace fs = std::filesystem;
using fs::path;

namespace {

// The 32-bit size fields of a zip without zip64 end at 4294967295 bytes, so 4294967296 is the
// first size out of reach. It only picks an error prefix in add_file; libarchive does the
// refusing. The shift is done in 64 bits because shifting a 32-bit value by 32 is undefined.
constexpr std::uint64_t kNoZip64Limit = std::uint64_t{1} << 32;

// archive_write_free also closes an archive that is still open, but its result is dropped here,
// which is why finish closes explicitly.
struct ArchiveDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// The error text can be null when none was set, and a std::string must not be built from null.
std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// libarchive writes DOS fields in local time; handing it the time one zone offset earlier
// makes them show `utc` as UTC.
std::time_t shifted_for_local_zone(std::time_t utc) {
    const auto local = platform::local_time(utc);
    if (!local) return utc;
    // With an offset of +7200 seconds, 12:00 UTC is handed on as 10:00 UTC, which local time shows
    // as 12:00 again.
    return utc - local->utc_offset_seconds;
}

// One zip being written. open must succeed before the other calls, which use zip_ without a null
// check. Destroying the object frees the handle and with it the file.
class WorldZipper {
public:
    // `stamp` must already be shifted by shifted_for_local_zone, as it goes into the entries
    // unchanged.
    WorldZipper(const path& saves, std::time_t stamp) : saves_(saves), stamp_(stamp) {}

    // The order of the calls matters: the format comes first so that the "zip:" options have a
    // module to reach, and the file is opened last because libarchive takes options only before
    // that.
    CoreResult<void> open(const path& archive_file) {
        zip_.reset(archive_write_new());
        if (!zip_) return fail("zip: ", "out of memory");
        // Names are marked UTF-8 whatever the process locale, so the bytes do not depend on it.
        if (archive_write_set_format_zip(zip_.get()) != ARCHIVE_OK ||
            archive_write_set_options(zip_.get(),
                                      "zip:compression=deflate,zip:compression-level=6,zip:!zip64,"
                                      "zip:hdrcharset=UTF-8") != ARCHIVE_OK ||
            archive_write_open_filename(zip_.get(), platform::path_text(archive_file).c_str()) !=
                ARCHIVE_OK)
            return fail("zip: ", archive_text(zip_.get()));
        return {};
    }

    // Depth first with an explicit stack; the folder found last is visited first.
    CoreResult<void> add_folder_tree(const path& world) {
        std::vector<path> folders{world};
        while (!folders.empty()) {
            path folder = std::move(folders.back());
            folders.pop_back();
            std::error_code ec;
            fs::directory_iterator it(folder, ec);
            // A folder that cannot be listed is skipped, so the zip can succeed without its
            // contents.
            if (ec) continue;
            // On a read error increment turns the iterator into the end iterator, so the loop ends
            // and the rest of that folder is left out.
            for (; it != fs::directory_iterator(); it.increment(ec)) {
                // The entry itself is examined, so a link to a folder is neither directory nor
                // regular file here and falls through. This also keeps a link back to a parent
                // folder from making the walk endless.
                fs::file_status status = it->symlink_status(ec);
                if (ec) continue;
                if (status.type() == fs::file_type::directory) {
                    folders.push_back(it->path());
                } else if (status.type() == fs::file_type::regular) {
                    // An error from add_file concerns the archive or a half-written entry, not
                    // just one unreadable file, so it ends the whole walk.
                    if (auto added = add_file(it->path()); !added) return added;
                }
            }
        }
        return {};
    }

    // Closing writes the zip's central directory and the remaining bytes, so a full disk may show
    // up only here. Without this call the archive could be incomplete and still count as a
    // success.
    CoreResult<void> finish() {
        if (archive_write_close(zip_.get()) != ARCHIVE_OK)
            return fail("zip: ", archive_text(zip_.get()));
        return {};
    }

private:
    CoreResult<void> fail(std::string_view prefix, std::string text) {
        return std::unexpected(CoreError::modpack(fmt::format("{}{}", prefix, text)));
    }

    // A file that cannot be opened (held by the running game) is left out without a word.
    CoreResult<void> add_file(const path& file) {
        auto fd = platform::open_file(file, platform::OpenMode::read, {.no_follow = true});
        if (!fd) return {};
        // Kind and size are asked of the open handle, not the path, so they describe the very file
        // read below even if the path has changed since the listing.
        const auto info = platform::file_info(fd->get());
        if (!info || info->kind != platform::FileKind::regular) return {};
        const std::uint64_t size = info->size;

        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        // Taken relative to the saves folder, so the name begins with the world:
        // saves/Alpha/level.dat is stored as Alpha/level.dat. The name is declared as UTF-8 to
        // libarchive, so other bytes are converted first.
        std::string name = utf8::lossy(platform::path_text(file.lexically_relative(saves_)));
        archive_entry_set_pathname_utf8(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
        archive_entry_set_mtime(entry.get(), stamp_, 0);
        if (archive_write_header(zip_.get(), entry.get()) != ARCHIVE_OK)
            // Without zip64 a file of 4 GiB or more cannot be stored: that is the entry's bytes.
            return fail(size >= kNoZip64Limit ? "zip write: " : "zip: ", archive_text(zip_.get()));

        // One 64 KiB buffer serves the whole file, so memory use does not grow with its size. If
        // each read fills up, 150000 bytes arrive as 65536, 65536 and 18928, and a read of 0 ends
        // the loop.
        std::array<char, 64 * 1024> buffer{};
        for (;;) {
            const auto got = platform::read_some(fd->get(), buffer.data(), buffer.size());
            // The header is already in the archive, so the file can no longer be left out: a read
            // error now fails the whole zip.
            if (!got) return fail("zip write: ", got.error().message());
            if (*got == 0) break;
            if (archive_write_data(zip_.get(), buffer.data(), *got) < 0)
                return fail("zip write: ", archive_text(zip_.get()));
        }
        // Ends this entry's compressed data before the next header; pending bytes may be written
        // here, so the result counts too.
        if (archive_write_finish_entry(zip_.get()) != ARCHIVE_OK)
            return fail("zip write: ", archive_text(zip_.get()));
        return {};
    }

    path saves_;
    std::time_t stamp_;
    std::unique_ptr<archive, ArchiveDeleter> zip_;
};

// Zips the world into a temporary file in `folder`; answers that file, complete.
CoreResult<path> zip_beside(const path& saves, std::string_view world, const path& folder,
                            std::string_view final_name) {
    // Lying in the same folder as the final file, the temporary can later be renamed without
    // copying across file systems.
    path temporary = temporary_beside(folder, final_name);
    auto zipped = zip_world_folder(saves, world, temporary, std::chrono::system_clock::now());
    if (!zipped) return std::unexpected(zipped.error());
    return temporary;
}

bool ends_with_zip(std::string_view name) {
    // Without this check size() - 4 would wrap around for short names. Only A-Z is folded below,
    // independent of the locale, so "World.ZIP" passes.
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".zip";
}

}  // namespace

CoreResult<path> world_folder_to_zip(const path& saves, std::string_view world) {
    // The name is checked before it is joined, so a separator or ".." cannot lead out of `saves`.
    if (!is_safe_file_name(world))
        return std::unexpected(CoreError::modpack("invalid world folder"));
    path folder = saves / platform::path_from_text(world);
    std::error_code ec;
    // A failed status lookup is not a directory either, so a path that cannot be examined also
    // gives "world not found".
    if (!fs::is_directory(fs::status(folder, ec)))
        return std::unexpected(CoreError::modpack("world not found"));
    return folder;
}

CoreResult<void> zip_world_folder(const path& saves, std::string_view world, const path& archive,
                                  std::chrono::system_clock::time_point stamp) {
    // Runs before the writer opens anything, so a refused world leaves an existing file at
    // `archive` untouched.
    auto folder = world_folder_to_zip(saves, world);
    if (!folder) return std::unexpected(folder.error());
    CoreResult<void> done;
    {  // the writer lets go of the file before a failed one is removed
        WorldZipper zipper(saves,
                           shifted_for_local_zone(std::chrono::system_clock::to_time_t(stamp)));
        done = zipper.open(archive);
        if (done) done = zipper.add_folder_tree(*folder);
        if (done) done = zipper.finish();
    }
    if (!done) {
        std::error_code ec;
        // The removal has its own error code, which is ignored, so the caller gets the zip error.
        fs::remove(archive, ec);
    }
    return done;
}

CoreResult<std::string> backup_file_name(std::string_view world,
                                         std::chrono::system_clock::time_point now) {
    const auto local = platform::local_time(std::chrono::system_clock::to_time_t(now));
    if (!local) return std::unexpected(CoreError::other("No such local time"));
    std::array<char, 32> text{};
    // The text takes 19 characters and a NUL, well within 32. strftime answers 0 when nothing
    // fits, which is treated as a failure. The time uses "-" because Windows file names cannot
    // hold ":".
    std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d_%H-%M-%S", &local->fields);
    if (n == 0) return std::unexpected(CoreError::other("No such local time"));
    return fmt::format("{}_{}.zip", world, std::string_view(text.data(), n));
}

std::string export_file_name(std::string_view world) {
    std::string cleaned;
    std::string lossy = utf8::lossy(world);
    std::int32_t i = 0;
    auto length = static_cast<std::int32_t>(lossy.size());
    while (i < length) {
        std::int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past one whole character, so start to i spans its bytes: a two-byte "é"
        // is copied intact, and a four-byte emoji becomes a single "-".
        U8_NEXT(lossy.data(), i, length, c);
        auto type = u_charType(c);
        bool keep = u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER ||
                    type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
        if (keep)
            cleaned.append(lossy, static_cast<std::size_t>(start),
                           static_cast<std::size_t>(i - start));
        else
            cleaned.push_back('-');
    }
    // "My World!" is "My-World-" at this point and ends as "My-World.zip". Hyphens from the name
    // itself are trimmed at the ends as well, and "!!!" leaves only ".zip".
    std::size_t first = cleaned.find_first_not_of('-');
    if (first == std::string::npos) return ".zip";
    std::size_t last = cleaned.find_last_not_of('-');
    return cleaned.substr(first, last - first + 1) + ".zip";
}

CoreResult<std::string> backup_world(const path& data_dir, std::string_view instance_id,
                                     std::string_view world) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves) return std::unexpected(saves.error());
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    // A refused name or a missing world fails before any folder is made.
    if (auto folder = world_folder_to_zip(*saves, world); !folder)
        return std::unexpected(folder.error());
    path backups = *game / "backups";
    std::error_code ec;
    fs::create_directories(backups, ec);
    if (ec) return std::unexpected(CoreError::io(backups, ec));

    auto name = backup_file_name(world, std::chrono::system_clock::now());
    if (!name) return std::unexpected(name.error());
    auto temporary = zip_beside(*saves, world, backups, *name);
    if (!temporary) return std::unexpected(temporary.error());
    path target = backups / platform::path_from_text(*name);
    fs::rename(*temporary, target, ec);
    // The finished temporary is still there after a failed rename. A second error code for its
    // removal keeps `ec` intact for the message.
    if (ec) {
        std::error_code ignored;
        fs::remove(*temporary, ignored);
        return std::unexpected(CoreError::io(target, ec));
    }
    return *name;
}

CoreResult<std::string> export_world(const path& data_dir, std::string_view instance_id,
                                     std::string_view world) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves) return std::unexpected(saves.error());
    if (auto folder = world_folder_to_zip(*saves, world); !folder)
        return std::unexpected(folder.error());
    path folder = downloads_or_data_dir(data_dir);
    std::string name = export_file_name(world);
    auto temporary = zip_beside(*saves, world, folder, name);
    if (!temporary) return std::unexpected(temporary.error());
    // export_file_name ends every result in ".zip", so cutting four characters leaves the stem,
    // empty for ".zip" alone. Stem and extension are passed apart so that a number can go between
    // them. The view points into `name`, which must stay alive and unchanged.
    std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    auto placed = place_without_replacing(*temporary, folder, stem, ".zip", 1);
    if (!placed) {
        std::error_code ignored;
        fs::remove(*temporary, ignored);
        return std::unexpected(
            CoreError::io(folder / platform::path_from_text(name), placed.error()));
    }
    // The path comes from `placed`, since the file may have received a number that `name` lacks.
    return display_path(*placed);
}

std::vector<WorldBackupEntry> list_world_backups(const path& data_dir,
                                                 std::string_view instance_id) {
    std::vector<WorldBackupEntry> rows;
    auto game = game_dir(data_dir, instance_id);
    if (!game) return rows;
    std::error_code ec;
    fs::directory_iterator it(*game / "backups", ec);
    // A missing backups folder ends here too, so an instance without backups gives an empty list.
    if (ec) return rows;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = platform::path_text(it->path().filename());
        if (!utf8::is_well_formed(name) || !ends_with_zip(name)) continue;
        // A link is described by its own size and time, not its target's. An entry that has
        // vanished since the listing is skipped.
        const auto info = platform::path_info(it->path(), platform::Links::no_follow);
        if (!info) continue;
        rows.push_back({name, info->size, modified_millis(*info)});
    }
    ordering::stable_sort(rows, std::greater<>{}, &WorldBackupEntry::modified);
    return rows;
}

}  // namespace vexora
