#pragma once
// The blocking work of the schematic library commands: the status of an instance, its listing,
// removing, importing, converting and downloading a file, and the scan of download folders.
// Progress goes out as records through a sink the caller gives (the application sends them as
// schematic://progress); cancel flags are the caller's to register and remove.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "json/writer.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_add.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"
#include "vexora-core/schematic/schematic_listing.hpp"
#include "vexora-core/schematic/schematic_sources.hpp"
#include "vexora-core/schematic_convert/schematic_convert.hpp"

namespace vexora {

// The payload of schematic://progress.
struct SchematicProgressEvent {
    std::string operation_id;
    std::string phase;  // "downloading" or "converting"
    std::uint64_t current = 0;
    std::uint64_t total = 0;
    friend bool operator==(const SchematicProgressEvent&, const SchematicProgressEvent&) = default;
};

// Delivers one progress record. Undeliverable events are dropped.
using SchematicEventSink = std::function<void(const SchematicProgressEvent& event)>;

void emit_schematic_progress(const SchematicEventSink& sink, std::string_view operation_id,
                             std::string_view phase, std::uint64_t current, std::uint64_t total);
// Every phase emitted under the operation id.
SchematicPhaseReporter schematic_phase_reporter(SchematicEventSink sink, std::string operation_id);
// The converter's callback, emitting phase "converting" under the operation id.
runtime::ProgressSink<> emit_converting_progress(SchematicEventSink sink, std::string operation_id);
// The converter's callback on a phase reporter, as phase "converting".
runtime::ProgressSink<> report_converting_progress(SchematicPhaseReporter reporter);

// The web sources' detail of a schematic as add_schematic_file asks for it; a failed lookup is
// no detail.
SchematicDetailLookup schematic_detail_lookup(std::shared_ptr<const SchematicSources> sources,
                                              platform::Endpoints endpoints);

// Fails only when the instance cannot be loaded; content that cannot be listed is none.
CoreResult<SchematicsStatus> run_schematics_status(const CoreContext& core,
                                                   std::string_view instance_id);

CoreResult<std::vector<SchematicEntry>> run_list_schematics(const CoreContext& core,
                                                            std::string_view instance_id);

// Deletes a file of one of the instance's schematic folders, in the folder of the format its
// extension names (ASCII case ignored), and forgets its records. A path with a ".."
// component, outside those folders, or whose folder leads elsewhere once links are resolved
// is "invalid schematic path" and nothing is deleted. A file already gone is no error; a
// folder is never deleted.
CoreResult<void> run_remove_schematic(const CoreContext& core, std::string_view instance_id,
                                      const std::string& path);

// A converted copy of a listed file keeps the listed file's source and project id; a path the
// listing does not hold exactly is converted without them.
CoreResult<std::string> run_convert_schematic(const CoreContext& core, std::string_view instance_id,
                                              const std::string& path, const std::string& format,
                                              const runtime::StopToken& cancel,
                                              const runtime::ProgressSink<>& progress,
                                              const SchematicDetailLookup& detail);

CoreResult<std::string> run_import_schematic(
    const CoreContext& core, std::string_view instance_id, const std::string& path,
    const std::optional<std::string>& target_format, const std::optional<std::string>& provider,
    const std::optional<std::string>& project_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<>& progress, const SchematicDetailLookup& detail);

struct SchematicDownloadRequest {
    std::string instance_id;
    std::string provider;  // web source id, compared exactly
    std::string name;      // the schematic's name at the source
    std::string format;    // the format to store it in
};

// Checks the source and format against the instance, downloads in the format asked for when
// the source offers it, else in the first offered convertible format and converts. A converted
// file takes a free name; an unconverted one replaces a file of its name. Answers the stored
// path as text.
CoreResult<std::string> run_download_schematic(const CoreContext& core,
                                               const SchematicSources& sources,
                                               const platform::Endpoints& endpoints,
                                               const SchematicDownloadRequest& request,
                                               const runtime::StopToken& cancel,
                                               const SchematicPhaseReporter& progress);

// One schematic-looking entry of a scanned folder, as the entry itself reports (links are
// not followed).
struct SchematicDownloadFile {
    std::string file_name;
    std::string path;
    std::uint64_t size = 0;
    std::uint64_t modified_ms = 0;  // whole milliseconds since the epoch; 0 at or before it
    friend bool operator==(const SchematicDownloadFile&, const SchematicDownloadFile&) = default;
};

// The entries of each folder (not its sub-folders) with one of the five extensions, folders
// in the order given and entries in listing order. Unreadable folders and entries are
// skipped; never fails.
std::vector<SchematicDownloadFile> run_scan_schematic_downloads(
    const std::vector<std::string>& folders);

// Each file as [file name, path, size, time] (its codec below), compact.
std::string serialize_schematic_download_files(const std::vector<SchematicDownloadFile>& files);

// The folder open_schematic_folder shows: for the format as given, or without one the folder
// of "litematic" with Litematica, else of "schem" with WorldEdit, else of "nbt". Touches
// nothing on disk.
CoreResult<std::filesystem::path> schematic_folder_to_open(
    const CoreContext& core, std::string_view instance_id,
    const std::optional<std::string>& format);

}  // namespace vexora

template <>
struct json::Record<vexora::SchematicProgressEvent> {
    using T = vexora::SchematicProgressEvent;
    static constexpr std::string_view name = "SchematicProgressEvent";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("operation_id", &T::operation_id, Presence::Required),
        field("phase", &T::phase, Presence::Required),
        field("current", &T::current, Presence::Required),
        field("total", &T::total, Presence::Required),
    };
};

// A found file as the page receives it: [file name, path, size, time]. Never read.
template <>
struct json::Codec<vexora::SchematicDownloadFile> {
    static void write(Writer& w, const vexora::SchematicDownloadFile& file) {
        w.begin_array();
        w.string(file.file_name);
        w.string(file.path);
        w.integer(file.size);
        w.integer(file.modified_ms);
        w.end_array();
    }
};
