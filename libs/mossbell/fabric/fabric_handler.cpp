/*
 * Sits between the Mojang installer and the caller's handler, and supplies the loader's version
 * file when the installer reports it as needed. The outcome travels two ways: success sets retry
 * on the event, while failure stays in error_ until the install call has returned.
 */
#include "mossbell/fabric/fabric_handler.hpp"

#include <fmt/format.h>

#include "mossbell/fabric/meta_client.hpp"
#include "mossbell/moj/writer.hpp"

namespace mossbell {

FabricHandler::FabricHandler(InstallHandler& inner, std::string api, std::string version_id,
                             std::string game_version, std::string loader_version)
    : inner_(inner),
      api_(std::move(api)),
      version_id_(std::move(version_id)),
      game_version_(std::move(game_version)),
      loader_version_(std::move(loader_version)) {}

void FabricHandler::on_event(InstallEvent& event) {
    auto* need = std::get_if<InstallEvent::NeedVersion>(&event.value);
    // Other versions, such as a parent the profile names, go straight to the inner handler.
    if (need == nullptr || need->version != version_id_) {
        inner_.on_event(event);
        return;
    }
    emit(InstallEvent{LoaderEvents::FetchLoader{game_version_, loader_version_}});
    auto profile = fetch_fabric_profile(api_, game_version_, loader_version_);
    if (!profile) {
        error_ = profile.error().not_found()
                     ? not_found_error()
                     : fabric_base_error(internal_error_of(
                           std::move(profile.error()),
                           fmt::format("request version metadata for game {} and loader {}",
                                       game_version_, loader_version_)));
        // The event is neither marked for retry nor passed on, so the caller's handler sees
        // FetchLoader without a FetchedLoader.
        return;
    }
    // Whatever the service calls it, the file is the loader's own version.
    profile->id = version_id_;
    if (auto written = write_version_metadata(need->file, *profile); !written) {
        error_ = fabric_base_error(std::move(written.error()));
        return;
    }
    emit(InstallEvent{LoaderEvents::FetchedLoader{game_version_, loader_version_}});
    // Set only once the file is written, and before the inner handler sees the event.
    need->retry = true;
    inner_.on_event(event);
}

// Makes a second request to tell the cases apart: loaders exist, so the loader version is wrong;
// none exist or the game is unknown, so the game version is; any other failure is reported as
// itself.
FabricError FabricHandler::not_found_error() {
    auto has_loaders = fetch_fabric_has_loader_versions(api_, game_version_);
    if (has_loaders && *has_loaders)
        return FabricError{FabricError::LoaderVersionNotFound{game_version_, loader_version_}};
    if (has_loaders || has_loaders.error().not_found())
        return FabricError{FabricError::GameVersionNotFound{game_version_}};
    return fabric_base_error(internal_error_of(
        std::move(has_loaders.error()),
        fmt::format("request if there are loader versions for game {}", game_version_)));
}

}  // namespace mossbell
