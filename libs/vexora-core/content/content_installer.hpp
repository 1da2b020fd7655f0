#pragma once
// Bringing one chosen version of a project into an instance: download, hash check, placement in
// the kind's content folder and the record in user_content.json, then the walk over its
// required dependencies. Blocking: run on a worker thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "packwiz/state/manifest.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// The content folder of a project type: "shaderpacks" for "shader", "resourcepacks" for
// "resourcepack", "mods" for anything else (datapacks included).
std::string_view content_folder_for(std::string_view project_type);

// The managed mod is the same project: its identity (content_source_ids) has the source
// `source` byte for byte and the project id `project_id`.
bool managed_copy_matches(const packwiz::ManagedMod& mod, std::string_view source,
                          std::string_view project_id);

// Writes a downloaded file through a temporary name beside it (never a content name), making
// its folder: a failed write never leaves a truncated archive for the game or the listing. Io
// on the folder or the file.
CoreResult<void> write_content_file(const std::filesystem::path& file, std::string_view bytes);

// Downloads `version`, checks its hash, writes it to <folder>/<filename> of the game folder
// (through a temporary file beside it) and records it in user_content.json in place of every
// record of the same project or path, deleting the older files of the project. With
// `disable_managed_copies` the modpack's files of the same project get their ".disabled" name.
// A file name that is not a single plain name fails as Modpack "invalid content file name";
// nothing is written before the hash matched. The record keeps the source text as given.
// `progress` has the bytes of the current file received so far and its announced length (0:
// none); each file starts again from 0.
CoreResult<InstalledContent> install_content_file(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const modplatform::RequestedSource& source, const std::string& project_id,
    std::string_view project_type, modplatform::ResolvedVersion version,
    bool disable_managed_copies, const runtime::StopToken& stop,
    const runtime::ProgressSink<>& progress);

// Installs, depth first and at most five levels down, the required dependencies of `version`
// that neither the modpack nor user_content.json holds yet, on the same platform. Answers the
// installed names in order; only a cancellation fails it, any other trouble skips the
// dependency.
CoreResult<std::vector<std::string>> install_content_dependencies(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const modplatform::RequestedSource& source, const modplatform::ResolvedVersion& version,
    const modplatform::SearchFilters& filters, const runtime::StopToken& stop,
    const runtime::ProgressSink<>& progress);

}  // namespace vexora
