#include "vexora-core/schematic/schematic_add.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"
#include "platform/unique_fd.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/downloads_placement.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = "-converted-from-";

std::error_code last_error() { return {errno, std::generic_category()}; }

// The raw text after the name's last "." (letter case kept), by the stem's rule.
std::optional<std::string_view> raw_extension(std::string_view file_name) {
    const auto dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return file_name.substr(dot + 1);
}

bool exists_here(const fs::path& path) {
    std::error_code code;
    const fs::file_status status = fs::symlink_status(path, code);
    return !code && status.type() != fs::file_type::not_found;
}

// 0, or -1 with errno EEXIST when the name is taken. A file system without RENAME_NOREPLACE
// gets the same guarantee from a hard link.
int place_no_replace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

void sync_folder(const fs::path& folder) {
    platform::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// A fresh temporary file beside `wanted` holding the bytes, synced; its path.
std::expected<fs::path, std::error_code> write_temporary(const fs::path& wanted,
                                                         std::string_view bytes) {
    const fs::path folder = wanted.parent_path();
    const std::string name = wanted.filename().native();
    for (;;) {
        fs::path temp = temporary_beside(folder, name);
        platform::UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(last_error());
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                const auto code = last_error();
                ::unlink(temp.c_str());
                return std::unexpected(code);
            }
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fd.get()) != 0 || !fd.close()) {
            const auto code = last_error();
            ::unlink(temp.c_str());
            return std::unexpected(code);
        }
        return temp;
    }
}

std::optional<SchematicDetail> lookup_detail(const SchematicDetailLookup& detail,
                                             std::string_view provider,
                                             std::string_view project_id) {
    if (!detail) return std::nullopt;
    return detail(provider, project_id);
}

}  // namespace

std::string converted_file_name(const fs::path& source, std::string_view from,
                                std::string_view to) {
    std::string stem = schematic_path_text(fs::path(schematic_stem(source.filename().native())));
    if (stem.empty()) stem = "schematic";
    if (const auto cut = stem.rfind(kMarker); cut != std::string::npos && cut != 0)
        stem.resize(cut);
    return fmt::format("{}{}{}.{}", stem, kMarker, lower_format_name(from), lower_format_name(to));
}

fs::path unique_schematic_path(const fs::path& path) {
    if (!exists_here(path)) return path;
    const fs::path folder = path.parent_path();
    const std::string name = schematic_path_text(path.filename());
    std::string stem(schematic_stem(name));
    if (stem.empty()) stem = "schematic";
    const auto extension = raw_extension(name);
    for (unsigned n = 2;; ++n) {
        fs::path candidate = folder / (extension ? fmt::format("{}-{}.{}", stem, n, *extension)
                                                 : fmt::format("{}-{}", stem, n));
        if (!exists_here(candidate)) return candidate;
    }
}

CoreResult<fs::path> schematic_destination(const fs::path& folder, std::string_view file_name) {
    std::string name(file_name);
    for (char& c : name) {
        if (c == ':' || c == '\0' || c == '\\') c = '_';
    }
    if (schematic_stem(name).empty()) name = "schematic" + name;
    if (auto joined = platform::checked_join(folder, name)) return *joined;
    return std::unexpected(CoreError::modpack("invalid schematic path"));
}

CoreResult<fs::path> store_new_schematic(const fs::path& wanted, std::string_view bytes) {
    auto temp = write_temporary(wanted, bytes);
    if (!temp) return std::unexpected(CoreError::io(wanted, temp.error()));
    fs::path target = unique_schematic_path(wanted);
    // Another writer may take the free name between the look and the placing; bounded so that
    // a name that looks free but cannot be placed never loops for ever.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (place_no_replace(*temp, target) == 0) {
            sync_folder(wanted.parent_path());
            return target;
        }
        if (errno != EEXIST) break;
        fs::path next = unique_schematic_path(wanted);
        if (next == target) break;
        target = std::move(next);
    }
    const auto code = last_error();
    ::unlink(temp->c_str());
    return std::unexpected(CoreError::io(target, code));
}

CoreResult<std::string> add_schematic_file(
    const CoreContext& core, std::string_view instance_id, const fs::path& source,
    const std::optional<std::string>& target_format, const std::optional<std::string>& provider,
    const std::optional<std::string>& project_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<>& progress, const SchematicDetailLookup& detail) {
    const std::string source_name = source.filename().native();
    const std::string source_format = schematic_extension(source_name).value_or("nbt");
    const std::string format = lower_format_name(target_format.value_or(source_format));

    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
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
        auto wanted =
            schematic_destination(folder, converted_file_name(source, source_format, format));
        if (!wanted) return std::unexpected(wanted.error());
        auto bytes = platform::read_file(source);
        if (!bytes) return std::unexpected(CoreError::io(source, bytes.error()));
        auto converted = convert_schematic_bytes(*bytes, source_format, format, cancel, progress);
        if (!converted) return std::unexpected(converted.error());
        auto stored = store_new_schematic(*wanted, *converted);
        if (!stored) return std::unexpected(stored.error());
        destination = std::move(*stored);
    } else {
        auto wanted = schematic_destination(
            folder, schematic_path_text(fs::path(schematic_stem(source_name))) + "." + format);
        if (!wanted) return std::unexpected(wanted.error());
        destination = std::move(*wanted);
        // Storing a file onto itself keeps it, and its records, as they are.
        if (exists_here(destination) && fs::equivalent(source, destination, code))
            return schematic_path_text(destination);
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
        indexed = forget_installed_schematic(*core.record_locks, *index_path, destination);
    }
    if (!indexed) return std::unexpected(indexed.error());
    return schematic_path_text(destination);
}

}  // namespace vexora
