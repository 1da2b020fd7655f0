#pragma once
// The modpack jobs, started through the job starter: each claims its instance (installs into a
// new instance claim nothing), registers its cancel flag under the instance id or
// "__install__", and ends with exactly one done event. A start answers the failure text when the
// instance is claimed by another job or a launch (of this launcher process or another), or when
// the thread cannot start.

#include <expected>
#include <optional>
#include <string>

#include "app/frame/services.hpp"
#include "vexora-core/modpack/create_from_pack.hpp"
#include "vexora-core/modpack/modpack_jobs.hpp"

namespace app {

using vexora::ModpackWorkerMode;

inline constexpr const char* kInstallKey = "__install__";

// Sync, Repair, Reinstall or SharePull of an instance; ends with modpack://done.
std::expected<void, std::string> spawn_modpack_worker(Services& services,
                                                      const std::string& instance_id,
                                                      ModpackWorkerMode mode);
// update_modpack; ends with modpack://done.
std::expected<void, std::string> spawn_update_worker(Services& services,
                                                     const std::string& instance_id,
                                                     std::optional<std::string> version_id);
// install_modpack; ends with pack://done.
std::expected<void, std::string> spawn_install_worker(Services& services, vexora::CatalogPack pack,
                                                      vexora::PackChoices choices);
// install_modpack_file: the file read in the thread, its display name chosen there; pack://done.
std::expected<void, std::string> spawn_install_file_worker(Services& services,
                                                           std::string file_path,
                                                           modplatform::Provider provider,
                                                           vexora::PackChoices choices);

}  // namespace app
