/*
 * Stores a schematic file in an instance's folder, copying it when the format stays and converting
 * it otherwise, then updates the index. add_schematic_file leads: it resolves the instance and
 * folder, picks a destination name, writes the bytes and then records or forgets the name. The two
 * ways of writing differ on purpose: a converted file goes through a synced temporary file that is
 * placed without replacing, a same-format copy replaces the file of that name. The index comes
 * last, so it is not touched when writing fails.
 */
#include "vexora-core/schematic/schematic_add.hpp"

#include <fmt/format.h>

#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/file_io.hpp"
#include "platform/file_names.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/downloads_placement.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

// Written and searched for by converted_file_name; changing it would stop names made earlier from
// being cut back.
constexpr std::string_view kMarker = "-converted-from-";

// The raw text after the name's last "." (letter case kept), by the stem's rule.
std::optional<std::string_view> raw_extension(std::string_view file_name) {
    const auto dot = file_name.rfind('.');
    // A name such as ".nbt" has no extension, while "a." has an empty one; the two differ, because
    // unique_schematic_path keeps the final "." of the second.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return file_name.substr(dot + 1);
}

// Looks at the entry itself and does not follow a link. A path that cannot be examined counts as
// free, so a true answer is firm but a false one is a guess that the placing step has to confirm.
bool exists_here(const fs::path& path) {
    std::error_code code;
    const fs::file_status status = fs::symlink_status(path, code);
    return !code && status.type() != fs::file_type::not_found;
}

// Fails with file_exists when the name is taken. A file system without RENAME_NOREPLACE gets
// the same guarantee from a hard link.
std::expected<void, std::error_code> place_no_replace(const fs::path& from, const fs::path& to) {
    auto renamed = platform::rename_no_replace(from, to);
    // Only these two errors mean that the operation is not supported. Any other, file_exists above
    // all, goes back unchanged, because store_new_schematic decides by it whether to try another
    // name.
    if (renamed || (renamed.error() != std::errc::invalid_argument &&
                    renamed.error() != std::errc::function_not_supported))
        return renamed;
    auto linked = platform::hard_link(from, to);
    // After the link both names lead to the same data, so dropping the temporary one completes the
    // move. A failure to drop it is ignored, as the target is already in place.
    if (linked) (void)platform::remove_file(from);
    return linked;
}

// A fresh temporary file beside `wanted` holding the bytes, synced; its path.
std::expected<fs::path, std::error_code> write_temporary(const fs::path& wanted,
                                                         std::string_view bytes) {
    const fs::path folder = wanted.parent_path();
    const std::string name = platform::path_text(wanted.filename());
    for (;;) {
        fs::path temp = temporary_beside(folder, name);
        auto fd = platform::open_file(temp, platform::OpenMode::write_new);
        if (!fd) {
            // The temporary name is taken by another file, which is left alone; the next round
            // asks for a name again.
            if (fd.error() == std::errc::file_exists) continue;
            return std::unexpected(fd.error());
        }
        auto written = platform::write_all(fd->get(), bytes);
        // Synced before the file gets its final name, so that a crash after the placing does not
        // leave that name on bytes that never reached the disk.
        if (written) written = platform::sync(fd->get());
        // The close is checked too, since some file systems report a failed write only then.
        if (written) written = platform::close_file(*fd);
        if (!written) {
            (void)platform::remove_file(temp);
            return std::unexpected(written.error());
        }
        return temp;
    }
}

std::optional<SchematicDetail> lookup_detail(const SchematicDetailLookup& detail,
                                             std::string_view provider,
                                             std::string_view project_id) {
    // Calling an empty std::function would throw, so an absent lookup is treated as having no
    // detail.
    if (!detail) return std::nullopt;
    return detail(provider, project_id);
}

}  // namespace

std::string converted_file_name(const fs::path& source, std::string_view from,
                                std::string_view to) {
    std::string stem = schematic_path_text(
        platform::path_from_text(schematic_stem(platform::path_text(source.filename()))));
    if (stem.empty()) stem = "schematic";
    // Turning "castle-converted-from-nbt.schem" into litematic cuts the stem to "castle" and gives
    // "castle-converted-from-schem.litematic". A marker at position 0 is kept, because cutting
    // there would leave no base.
    if (const auto cut = stem.rfind(kMarker); cut != std::string::npos && cut != 0)
        stem.resize(cut);
    return fmt::format("{}{}{}.{}", stem, kMarker, lower_format_name(from), lower_format_name(to));
}

// With "house.nbt" and "house-2.nbt" present the answer is "house-3.nbt". Nothing is reserved: the
// name was free at the time of the look, so a caller that must not overwrite still has to place
// without replacing.
fs::path unique_schematic_path(const fs::path& path) {
    if (!exists_here(path)) return path;
    const fs::path folder = path.parent_path();
    const std::string name = schematic_path_text(path.filename());
    std::string stem(schematic_stem(name));
    if (stem.empty()) stem = "schematic";
    const auto extension = raw_extension(name);
    for (unsigned n = 2;; ++n) {
        fs::path candidate = folder / platform::path_from_text(
                                          extension ? fmt::format("{}-{}.{}", stem, n, *extension)
                                                    : fmt::format("{}-{}", stem, n));
        if (!exists_here(candidate)) return candidate;
    }
}

CoreResult<fs::path> schematic_destination(const fs::path& folder, std::string_view file_name) {
    std::string name(file_name);
    for (char& c : name) {
        // "/" is not replaced here; a name that holds one is left to the checked join below.
        if (c == ':' || c == '\0' || c == '\\') c = '_';
    }
    if (schematic_stem(name).empty()) name = "schematic" + name;
    if (auto joined = platform::checked_join(folder, name)) return *joined;
    return std::unexpected(CoreError::modpack("invalid schematic path"));
}

CoreResult<fs::path> store_new_schematic(const fs::path& wanted, std::string_view bytes) {
    // Written before a name is chosen, which keeps the time between the look and the placing
    // short.
    auto temp = write_temporary(wanted, bytes);
    if (!temp) return std::unexpected(CoreError::io(wanted, temp.error()));
    fs::path target = unique_schematic_path(wanted);
    // Another writer may take the free name between the look and the placing; bounded so that
    // a name that looks free but cannot be placed never loops for ever.
    std::expected<void, std::error_code> placed;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        placed = place_no_replace(*temp, target);
        if (placed) {
            (void)platform::sync_folder(wanted.parent_path());
            return target;
        }
        // Only a taken name is worth another round; a full disk or a missing permission would fail
        // again.
        if (placed.error() != std::errc::file_exists) break;
        fs::path next = unique_schematic_path(wanted);
        // The placing said taken, yet the look still calls the same name free, so another round
        // would repeat itself.
        if (next == target) break;
        target = std::move(next);
    }
    (void)platform::remove_file(*temp);
    return std::unexpected(CoreError::io(target, placed.error()));
}

CoreResult<std::string> add_schematic_file(
    const CoreContext& core, std::string_view instance_id, const fs::path& source,
    const std::optional<std::string>& target_format, const std::optional<std::string>& provider,
    const std::optional<std::string>& project_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<>& progress, const SchematicDetailLookup& detail) {
    const std::string source_name = platform::path_text(source.filename());
    const std::string source_format = schematic_extension(source_name).value_or("nbt");
    const std::string format = lower_format_name(target_format.value_or(source_format));

    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    // A failed listing does not end the call: the folder is then chosen from an empty list of
    // content.
    auto rows = list_installed_content(instance_context(core, instance_id));
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    auto index_path = schematics_index_path(core.data_dir, instance_id);
    if (!index_path) return std::unexpected(index_path.error());

    const fs::path folder = schematic_folder(
        *game, instance->schematic_folders, rows ? *rows : std::vector<InstalledContent>{}, format);
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return std::unexpected(CoreError::io(folder, code));

    const bool converting = format != source_format;
    fs::path destination;
    if (converting) {
        // The name is checked before the source is read, so a refused name costs no conversion.
        auto wanted =
            schematic_destination(folder, converted_file_name(source, source_format, format));
        if (!wanted) return std::unexpected(wanted.error());
        auto bytes = platform::read_file(source);
        if (!bytes) return std::unexpected(CoreError::io(source, bytes.error()));
        auto converted = convert_schematic_bytes(*bytes, source_format, format, cancel, progress);
        if (!converted) return std::unexpected(converted.error());
        auto stored = store_new_schematic(*wanted, *converted);
        if (!stored) return std::unexpected(stored.error());
        // The path really taken, which may carry a counter that the wanted name lacks; the index
        // must use this one.
        destination = std::move(*stored);
    } else {
        // The extension is rebuilt from the lower-cased format, so "House.NBT" is stored with
        // ".nbt".
        auto wanted = schematic_destination(
            folder, schematic_path_text(platform::path_from_text(schematic_stem(source_name))) +
                        "." + format);
        if (!wanted) return std::unexpected(wanted.error());
        destination = std::move(*wanted);
        // Storing a file onto itself keeps it, and its records, as they are.
        if (exists_here(destination) && fs::equivalent(source, destination, code))
            return schematic_path_text(destination);
        // Read whole before the replacement starts, so an unreadable source leaves the old file of
        // that name untouched.
        auto bytes = platform::read_file(source);
        if (!bytes) return std::unexpected(CoreError::io(source, bytes.error()));
        if (auto written = platform::atomic_replace(destination, *bytes); !written)
            return std::unexpected(CoreError::io(destination, written.error()));
    }

    const std::optional<std::string> original =
        converting ? std::optional(source_format) : std::nullopt;
    CoreResult<void> indexed;
    if (provider && project_id) {
        indexed = record_installed_schematic(*core.record_locks, *index_path, destination,
                                             *provider, *project_id, format, original,
                                             lookup_detail(detail, *provider, *project_id));
    } else if (converting) {
        indexed = record_installed_schematic(*core.record_locks, *index_path, destination, "", "",
                                             format, original, std::nullopt);
    } else {
        // The copy may have replaced a file that had a record, and that record would now describe
        // other content.
        indexed = forget_installed_schematic(*core.record_locks, *index_path, destination);
    }
    // The file is already in place at this point; an index error is answered without taking it
    // away again.
    if (!indexed) return std::unexpected(indexed.error());
    return schematic_path_text(destination);
}

}  // namespace vexora
