#pragma once
// The install handler of the Fabric-family layer, made for one fabric_install. It hands every
// event on to the caller's handler; the NeedVersion of the loader's own id it answers first:
// FetchLoader, the profile fetched and written under that id, FetchedLoader, then the
// NeedVersion itself with retry set. A failure of that work is kept in `error`, which
// fabric_install answers in place of whatever the Mojang layer does.

#include <optional>
#include <string>

#include "mossbell/fabric/fabric_error.hpp"
#include "mossbell/moj/installer.hpp"

namespace mossbell {

class FabricHandler final : public InstallHandler {
public:
    FabricHandler(InstallHandler& inner, std::string api, std::string version_id,
                  std::string game_version, std::string loader_version);

    void on_event(InstallEvent& event) override;

    const std::optional<FabricError>& error() const { return error_; }

private:
    void emit(InstallEvent event) { inner_.on_event(event); }
    // Why the profile was not there: 400 or 404 asks the service whether it knows the game.
    FabricError not_found_error();

    std::optional<FabricError> error_;
    InstallHandler& inner_;
    std::string api_;
    std::string version_id_;
    std::string game_version_;
    std::string loader_version_;
};

}  // namespace mossbell
