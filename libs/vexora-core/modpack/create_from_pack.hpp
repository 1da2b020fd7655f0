#pragma once
// New instances made from a catalog modpack or from a pack file: the placeholder record is
// stored and announced at once, the pack is installed into it, and the record is finished
// from what the install found. A failed install removes the instance again.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/client/pack_progress.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

// A local file the user supplied for the pack, copied into mods under `name`.
struct ManualFile {
    std::string name;  // must be a plain file name
    std::filesystem::path source;
};

struct PackChoices {
    std::string name;                   // the display name; may be blank
    std::vector<std::string> optional;  // the installer's optional ids, in the order given
    std::vector<ManualFile> manual;
};

// Receives the placeholder record as soon as it is stored (the front end's pack://started).
using PackStarted = std::function<void(const Instance&)>;

// What runs the job: all three are called on the calling thread.
struct PackJob {
    runtime::StopToken stop;
    PackStarted on_started;
    runtime::ProgressSink<modplatform::PackProgress> on_progress;
};

// A catalog pack: a CurseForge project and file, or a Modrinth project and version.
struct CatalogPack {
    modplatform::Provider provider = modplatform::Provider::Modrinth;
    std::string project_id;
    std::string version_id;
};

// `endpoints` are the job's, loaded when it started.
CoreResult<Instance> create_instance_from_modpack(const CoreContext& core,
                                                  const platform::Endpoints& endpoints,
                                                  const CatalogPack& pack,
                                                  const PackChoices& choices, const PackJob& job);

// A .mrpack, or a CurseForge zip when the provider is CurseForge, read where it lies.
CoreResult<Instance> create_instance_from_pack_file(const CoreContext& core,
                                                    const platform::Endpoints& endpoints,
                                                    PackBytes archive,
                                                    modplatform::Provider provider,
                                                    const PackChoices& choices, const PackJob& job);

// The settings' download concurrency with 0 taken as 1, or 16 when they cannot be read.
std::size_t pack_download_concurrency(const std::filesystem::path& data_dir);

// Copies each file into the game folder's mods in order, replacing one of the same name. A
// name that is not a plain file name is Modpack "unsafe manual file name '{}'"; a copy that
// fails is Io on its target. Files copied before a failure stay.
CoreResult<void> copy_manual_mods(const std::filesystem::path& data_dir,
                                  std::string_view instance_id, std::span<const ManualFile> files);

// Writes branding/icon.png of the instance folder; its full path, or nothing on any failure.
std::optional<std::string> write_branding_icon(const std::filesystem::path& data_dir,
                                               std::string_view instance_id,
                                               std::string_view bytes);

}  // namespace vexora
