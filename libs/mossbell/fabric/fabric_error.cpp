/*
 * Renders a FabricError as debug text by visiting its variant, and wraps base installer errors so
 * that they fit into it. Render needs one overload for each alternative; a new one without an
 * overload does not compile.
 */
#include "mossbell/fabric/fabric_error.hpp"

#include <fmt/format.h>

namespace mossbell {

namespace {

struct Render {
    std::string operator()(const MojangError& e) const {
        return fmt::format("Mojang({})", e.debug());
    }
    std::string operator()(const FabricError::LatestVersionNotFound& e) const {
        // Doubled braces print as single ones, so game "1.20.1" with stable true gives
        // LatestVersionNotFound { game_version: Some("1.20.1"), stable: true }.
        return fmt::format("LatestVersionNotFound {{ game_version: {}, stable: {} }}",
                           debug_optional(e.game_version), e.stable);
    }
    std::string operator()(const FabricError::GameVersionNotFound& e) const {
        return fmt::format("GameVersionNotFound {{ game_version: {} }}",
                           debug_quoted(e.game_version));
    }
    std::string operator()(const FabricError::LoaderVersionNotFound& e) const {
        return fmt::format("LoaderVersionNotFound {{ game_version: {}, loader_version: {} }}",
                           debug_quoted(e.game_version), debug_quoted(e.loader_version));
    }
};

}  // namespace

std::string FabricError::debug() const { return std::visit(Render{}, value); }

FabricError fabric_base_error(BaseError base) { return FabricError{MojangError{std::move(base)}}; }

}  // namespace mossbell
