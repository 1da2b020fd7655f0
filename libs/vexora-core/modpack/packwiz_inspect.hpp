#pragma once
// What a packwiz pack offers to choose before it is installed: its optional entries for a game
// client, and the flavor groups of an unsup pack with an on/off group for each optional
// metafile no flavor governs. Reads the pack (over HTTP or from a file:// folder) and the
// settings' download concurrency; writes nothing.

#include <string_view>
#include <vector>

#include "packwiz/installer/flavors.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/optional_mod.hpp"

namespace vexora {

// The optional metafiles of the pack at `url` whose side is "", "client" or "both", in index
// order; empty for a blank url, without any request. The first failing read (in index order
// for the metafiles) ends the call as a Modpack error.
CoreResult<std::vector<OptionalMod>> inspect_packwiz(const CoreContext& core, std::string_view url);

// unsup.toml's client groups (only read when pack.toml names an unsup version; a failed fetch
// counts as none, a text that does not parse fails), then the on/off groups; empty for a blank
// url, without any request.
CoreResult<std::vector<packwiz::FlavorGroup>> inspect_packwiz_flavors(const CoreContext& core,
                                                                      std::string_view url);

}  // namespace vexora
