#pragma once
// The run of a Forge or NeoForge installer jar: fetched from its repository and verified, its
// profile read, the plain game installed, its libraries placed, its processors run, and the
// loader's version JSON written last.

#include <expected>
#include <string>

#include "mossbell/forge/forge_error.hpp"
#include "mossbell/forge/forge_records.hpp"
#include "mossbell/moj/installer.hpp"

namespace mossbell {

// Every loader event and every event of the nested installs goes to `handler`. Sets the
// installer's version without restoring it.
std::expected<void, ForgeError> run_forge_installer(
    InstallHandler& handler, MojangInstaller& installer, const ResolvedForgeLoader& loader,
    const std::string& version_id, ForgeInstallReason reason, const runtime::StopToken& stop);

}  // namespace mossbell
