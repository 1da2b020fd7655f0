#pragma once
// The base layer of the installer: one version id, installed from what is on disk and what
// its documents say, with no knowledge of the version manifest (the Mojang layer's handler
// supplies missing metadata files through NeedVersion).

#include <expected>
#include <string_view>

#include "mossbell/moj/error.hpp"
#include "mossbell/moj/installer.hpp"
#include "platform/http_client.hpp"
#include "runtime/stop.hpp"

namespace mossbell {

// Hierarchy, client, logging, libraries, assets and Java, each step checking for a stop; one
// batch for every missing file; then the Java runtime is finished, the virtual assets laid out
// and the natives unpacked into <bin_dir>/<id>; finally the command line.
std::expected<GameCommand, BaseError> base_install(const BaseInstaller& installer,
                                                   std::string_view id, bool strict_libraries_check,
                                                   InstallHandler& handler,
                                                   const platform::HttpClient& client,
                                                   const runtime::StopToken& stop);

}  // namespace mossbell
