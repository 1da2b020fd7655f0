/*
 * Carries out the schematic commands of an instance: status, list, remove, convert, import,
 * download, scan of download folders and the folder to open. Most start by loading the instance's
 * record, content rows and game folder, from which the folder of a format is worked out. Convert
 * and import hand over to add_schematic_file, while a download chooses the format to fetch, stores
 * the file and records it itself. Files are changed before the index, so an index error can follow
 * a finished file change. Progress passes through small adapters that accept an empty receiver.
 */
#include "vexora-core/schematic/schematic_commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "json/codec.hpp"
#include "json/writer.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_info.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_index.hpp"
#include "vexora-core/schematic/schematic_names.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

// What the commands need of a stored instance: the record, its content rows (none when they
// cannot be listed) and its game folder.
struct InstanceView {
    Instance instance;
    std::vector<InstalledContent> rows;
    fs::path game;
};

// A missing instance or game folder is an error, but a failed content listing only leaves the rows
// empty, so the commands go on as if no content were installed.
CoreResult<InstanceView> view_instance(const CoreContext& core, std::string_view id) {
    auto instance = load_instance(core.data_dir, id);
    if (!instance) return std::unexpected(instance.error());
    auto rows = list_installed_content(instance_context(core, id));
    auto game = game_dir(core.data_dir, id);
    if (!game) return std::unexpected(game.error());
    return InstanceView{std::move(*instance),
                        rows ? std::move(*rows) : std::vector<InstalledContent>{},
                        std::move(*game)};
}

// True when the components of `folder` lead those of `path` and at least one follows.
bool strictly_inside(const fs::path& folder, const fs::path& path) {
    // Whole components are compared, not text: "/g/sch" does not lead "/g/schem/a.nbt", although
    // the string does begin with it. The end of the path is tested before it is read, so a path
    // shorter than the folder answers false.
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *f != *p) return false;
    }
    return p != path.end();
}

// The same, allowing the path to be the folder itself.
bool inside_or_same(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *f != *p) return false;
    }
    return true;
}

// The two checks above compare names as written, so "schematics/../x.nbt" would pass as lying
// inside "schematics". Paths with such a step are turned away before they are compared.
bool has_parent_step(const fs::path& path) {
    return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// The link-resolved form of a path whose tail may not exist; the path itself when even that
// fails.
fs::path resolved(const fs::path& path) {
    // weakly_canonical resolves the part that exists and appends the rest, so a parent folder that
    // has already gone still gives a comparable path.
    std::error_code code;
    fs::path out = fs::weakly_canonical(path, code);
    return code ? path : out;
}

CoreError invalid_path() { return CoreError::modpack("invalid schematic path"); }

// The folder of the format whose extension the path carries and inside which it lies.
std::optional<fs::path> accepting_folder(const InstanceView& view, const fs::path& path) {
    // This check works on the text of the path and resolves no links; run_remove_schematic does
    // that afterwards with the folder answered here.
    if (has_parent_step(path)) return std::nullopt;
    const auto extension = schematic_extension(platform::path_text(path.filename()));
    if (!extension) return std::nullopt;
    for (auto format : kSchematicFormats) {
        // The extension picks the format and the format picks the folder, so an .nbt file inside a
        // folder used for another format alone is not accepted.
        if (*extension != format) continue;
        fs::path folder =
            schematic_folder(view.game, view.instance.schematic_folders, view.rows, format);
        if (strictly_inside(folder, path)) return folder;
    }
    return std::nullopt;
}

std::uint64_t milliseconds_since_epoch(const platform::FileTime& time) {
    // 1 second and 500000000 nanoseconds give 1000 + 500 = 1500. A time before 1970 comes out
    // negative and is answered as 0, since the result is unsigned.
    const std::int64_t ms = time.seconds * 1000 + time.nanoseconds / 1000000;
    return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

// The extension as the scan reads it: the raw text after the last "."; none without a "." or
// when the only one leads the name.
std::optional<std::string_view> scan_extension(std::string_view name) {
    const auto dot = name.rfind('.');
    // "a.b.nbt" gives "nbt", "a." gives an empty text that matches no format name, and ".nbt"
    // gives none.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

}  // namespace

void emit_schematic_progress(const SchematicEventSink& sink, std::string_view operation_id,
                             std::string_view phase, std::uint64_t current, std::uint64_t total) {
    // An empty sink means that nobody listens; calling it would throw.
    if (!sink) return;
    sink(SchematicProgressEvent{std::string(operation_id), std::string(phase), current, total});
}

// The reporter owns its sink and id, so it may be kept and called after the caller's own variables
// are gone.
SchematicPhaseReporter schematic_phase_reporter(SchematicEventSink sink, std::string operation_id) {
    return [sink = std::move(sink), id = std::move(operation_id)](
               std::string_view phase, std::uint64_t current, std::uint64_t total) {
        emit_schematic_progress(sink, id, phase, current, total);
    };
}

runtime::ProgressSink<> emit_converting_progress(SchematicEventSink sink,
                                                 std::string operation_id) {
    return report_converting_progress(
        schematic_phase_reporter(std::move(sink), std::move(operation_id)));
}

runtime::ProgressSink<> report_converting_progress(SchematicPhaseReporter reporter) {
    return [reporter = std::move(reporter)](const runtime::Progress& p) {
        // Tested at each report and not when the sink is built, so a sink made from an empty
        // reporter can be passed on like any other and stays silent.
        if (reporter) reporter("converting", p.current, p.total);
    };
}

// The lookup shares ownership of the sources and holds its own endpoints, so it stays usable for
// as long as somebody keeps it.
SchematicDetailLookup schematic_detail_lookup(std::shared_ptr<const SchematicSources> sources,
                                              platform::Endpoints endpoints) {
    return [sources = std::move(sources), endpoints = std::move(endpoints)](
               std::string_view provider,
               std::string_view project_id) -> std::optional<SchematicDetail> {
        if (!sources) return std::nullopt;
        auto detail = sources->fetch_schematic_detail(endpoints, std::string(provider),
                                                      std::string(project_id));
        // The reason for the failure is dropped: a detail only enriches the index record, and its
        // absence must not stop a file from being stored.
        if (!detail) return std::nullopt;
        return std::move(*detail);
    };
}

CoreResult<SchematicsStatus> run_schematics_status(const CoreContext& core,
                                                   std::string_view instance_id) {
    auto view = view_instance(core, instance_id);
    if (!view) return std::unexpected(view.error());
    return schematic_support_status(view->instance.integrations, view->rows);
}

CoreResult<std::vector<SchematicEntry>> run_list_schematics(const CoreContext& core,
                                                            std::string_view instance_id) {
    return schematics_of_instance(core, instance_id);
}

CoreResult<void> run_remove_schematic(const CoreContext& core, std::string_view instance_id,
                                      const std::string& path_text) {
    auto view = view_instance(core, instance_id);
    if (!view) return std::unexpected(view.error());
    const fs::path path = platform::path_from_text(path_text);
    // Names the one folder the file may be removed from; without a match nothing on disk has been
    // touched yet.
    const auto folder = accepting_folder(*view, path);
    if (!folder) return std::unexpected(invalid_path());
    // A link among the folders between the format's folder and the file must not lead out.
    const fs::path real_parent = resolved(path.parent_path());
    if (!inside_or_same(resolved(*folder), real_parent)) return std::unexpected(invalid_path());

    // unlink, not remove: a folder that carries a schematic name is refused, never deleted.
    const fs::path target = real_parent / path.filename();
    // A file that is already gone counts as removed, so that its index record is still forgotten
    // below.
    if (auto removed = platform::remove_file(target);
        !removed && removed.error() != std::errc::no_such_file_or_directory)
        return std::unexpected(CoreError::io(path, removed.error()));

    auto index = schematics_index_path(core.data_dir, instance_id);
    if (!index) return std::unexpected(index.error());
    // The index is given the path as the caller wrote it, not the resolved one used for the
    // removal.
    return forget_installed_schematic(*core.record_locks, *index, path);
}

CoreResult<std::string> run_convert_schematic(const CoreContext& core, std::string_view instance_id,
                                              const std::string& path, const std::string& format,
                                              const runtime::StopToken& cancel,
                                              const runtime::ProgressSink<>& progress,
                                              const SchematicDetailLookup& detail) {
    // The listing is read to learn where the schematic came from, so that the converted copy can
    // keep its provider and project id.
    auto listed = schematics_of_instance(core, instance_id);
    if (!listed) return std::unexpected(listed.error());
    std::optional<std::string> source;
    std::optional<std::string> project_id;
    const auto found =
        std::find_if(listed->begin(), listed->end(),
                     [&](const SchematicEntry& entry) { return entry.path == path; });
    if (found != listed->end()) {
        source = found->source;
        project_id = found->project_id;
    }
    return add_schematic_file(core, instance_id, platform::path_from_text(path), format, source,
                              project_id, cancel, progress, detail);
}

CoreResult<std::string> run_import_schematic(
    const CoreContext& core, std::string_view instance_id, const std::string& path,
    const std::optional<std::string>& target_format, const std::optional<std::string>& provider,
    const std::optional<std::string>& project_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<>& progress, const SchematicDetailLookup& detail) {
    // The path is not limited to the instance's folders as it is for a removal, since an import
    // brings files in from elsewhere.
    return add_schematic_file(core, instance_id, platform::path_from_text(path), target_format,
                              provider, project_id, cancel, progress, detail);
}

CoreResult<std::string> run_download_schematic(const CoreContext& core,
                                               const SchematicSources& sources,
                                               const platform::Endpoints& endpoints,
                                               const SchematicDownloadRequest& request,
                                               const runtime::StopToken& cancel,
                                               const SchematicPhaseReporter& progress) {
    // The provider, its being enabled and the format are checked before a folder is made or a
    // request is sent, so a refused download leaves no trace.
    auto view = view_instance(core, request.instance_id);
    if (!view) return std::unexpected(view.error());
    const SchematicsStatus status =
        schematic_support_status(view->instance.integrations, view->rows);
    // The iterator points into status, which therefore has to live to the end of the function: the
    // native formats are read through it later on.
    const auto source =
        std::find_if(status.providers.begin(), status.providers.end(),
                     [&](const SchematicProviderStatus& p) { return p.id == request.provider; });
    if (source == status.providers.end())
        return std::unexpected(
            CoreError::modpack(fmt::format("unknown schematic provider '{}'", request.provider)));
    if (!source->enabled)
        return std::unexpected(
            CoreError::modpack(fmt::format("{} is disabled for this instance", request.provider)));
    const auto& usable = source->formats;
    // The format is compared as it was written, so "NBT" does not match "nbt".
    if (std::find(usable.begin(), usable.end(), request.format) == usable.end())
        return std::unexpected(CoreError::modpack(
            fmt::format(".{} is not compatible with this instance", request.format)));

    const fs::path folder =
        schematic_folder(view->game, view->instance.schematic_folders, view->rows, request.format);
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return std::unexpected(CoreError::io(folder, code));

    // A detail that cannot be fetched does not end the download. The provider's native formats are
    // then taken as what is on offer, and the record is written without a detail.
    std::optional<SchematicDetail> detail;
    if (auto fetched = sources.fetch_schematic_detail(endpoints, request.provider, request.name))
        detail = std::move(*fetched);
    const std::vector<std::string>& offered = detail ? detail->formats : source->native_formats;
    std::string download_format = request.format;
    // The wanted format is fetched directly when it is offered. If litematic is asked for and only
    // nbt is offered, nbt is downloaded, provided it can be converted, and converted further down.
    if (std::find(offered.begin(), offered.end(), request.format) == offered.end()) {
        auto convertible = first_convertible_format(offered);
        if (!convertible)
            return std::unexpected(CoreError::modpack(fmt::format(
                "this schematic has no format that can be converted to .{}", request.format)));
        download_format = std::move(*convertible);
    }

    auto downloaded = sources.download_provider_schematic(endpoints, request.provider, request.name,
                                                          download_format, cancel, progress);
    // Nothing has been stored yet, so a failed or cancelled download leaves at most the folder
    // made above.
    if (!downloaded) return std::unexpected(downloaded.error());

    const bool converting = download_format != request.format;
    fs::path destination;
    if (converting) {
        // The phase reporter given by the caller is wrapped here, so the conversion reports
        // through the same channel under the phase "converting".
        auto converted = convert_schematic_bytes(downloaded->bytes, download_format, request.format,
                                                 cancel, report_converting_progress(progress));
        if (!converted) return std::unexpected(converted.error());
        // The name is completed with the format that was downloaded, not the one asked for,
        // because converted_file_name takes its stem: "tower.nbt" turned into schem is wanted as
        // "tower-converted-from-nbt.schem".
        const std::string got =
            ensure_schematic_extension(downloaded->file_name, request.name, download_format);
        auto wanted = schematic_destination(
            folder,
            converted_file_name(platform::path_from_text(got), download_format, request.format));
        if (!wanted) return std::unexpected(wanted.error());
        // A converted file never replaces another; a second download of the same schematic gets a
        // counter in its name.
        auto stored = store_new_schematic(*wanted, *converted);
        if (!stored) return std::unexpected(stored.error());
        destination = std::move(*stored);
    } else {
        const std::string got =
            ensure_schematic_extension(downloaded->file_name, request.name, request.format);
        auto wanted =
            schematic_destination(folder, std::string(schematic_stem(got)) + "." + request.format);
        if (!wanted) return std::unexpected(wanted.error());
        destination = std::move(*wanted);
        // Without a conversion the file of that name is replaced, so a repeated download refreshes
        // it in place.
        if (auto written = platform::atomic_replace(destination, downloaded->bytes); !written)
            return std::unexpected(CoreError::io(destination, written.error()));
    }

    auto index = schematics_index_path(core.data_dir, request.instance_id);
    if (!index) return std::unexpected(index.error());
    // Set only after a conversion, and it names the format that was fetched from the provider.
    const std::optional<std::string> original =
        converting ? std::optional(download_format) : std::nullopt;
    if (auto recorded =
            record_installed_schematic(*core.record_locks, *index, destination, request.provider,
                                       request.name, request.format, original, detail);
        !recorded)
        return std::unexpected(recorded.error());
    return schematic_path_text(destination);
}

// Folders are read in the order given and not entered more deeply. Entries stay in the order the
// file system lists them, and a folder named twice gives its files twice.
std::vector<SchematicDownloadFile> run_scan_schematic_downloads(
    const std::vector<std::string>& folders) {
    std::vector<SchematicDownloadFile> found;
    for (const auto& folder : folders) {
        std::error_code code;
        fs::directory_iterator it(platform::path_from_text(folder), code);
        // A folder that is missing or cannot be opened is skipped, so the others are still
        // scanned.
        if (code) continue;
        // On an error increment sets the iterator to the end, which finishes this folder's loop
        // without an exception; the plain ++ would throw.
        for (; it != fs::directory_iterator(); it.increment(code)) {
            const fs::path& entry = it->path();
            const std::string name = platform::path_text(entry.filename());
            // The name is tested before the file is looked up, so the many unrelated files of a
            // download folder cost no further system call.
            const auto extension = scan_extension(name);
            // Lowering keeps every non-ASCII byte, so only valid ASCII text can match.
            if (!extension || !is_schematic_format(lower_format_name(*extension))) continue;
            // Links are not followed, so size and time are those of the link itself. An entry that
            // has vanished since it was listed is left out.
            const auto info = platform::path_info(entry, platform::Links::no_follow);
            if (!info) continue;
            found.push_back({schematic_path_text(entry.filename()), schematic_path_text(entry),
                             info->size, milliseconds_since_epoch(info->modified)});
        }
        // A folder that fails part-way through keeps what was read of it.
    }
    return found;
}

std::string serialize_schematic_download_files(const std::vector<SchematicDownloadFile>& files) {
    // Written without line breaks or indentation, as one compact text for the whole list.
    return json::to_text(files, json::Layout::Compact);
}

CoreResult<fs::path> schematic_folder_to_open(const CoreContext& core, std::string_view instance_id,
                                              const std::optional<std::string>& format) {
    auto view = view_instance(core, instance_id);
    if (!view) return std::unexpected(view.error());
    std::string chosen;
    if (format) {
        // A format given by the caller is used as it stands, without asking whether the instance
        // supports it.
        chosen = *format;
    } else {
        const SchematicModDetection mods = detect_schematic_mods(view->rows);
        // The order is a ranking: with both mods present litematica wins, and with neither the
        // choice is nbt.
        chosen = mods.litematica ? "litematic" : mods.worldedit ? "schem" : "nbt";
    }
    // The path is worked out but not created here, so the caller has to expect a folder that does
    // not exist yet.
    return schematic_folder(view->game, view->instance.schematic_folders, view->rows, chosen);
}

}  // namespace vexora
