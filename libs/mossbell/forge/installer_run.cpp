#include "mossbell/forge/installer_run.hpp"

namespace mossbell {

std::expected<void, ForgeError> run_forge_installer(InstallHandler&, MojangInstaller&, const ResolvedForgeLoader& loader,
                                                    const std::string&, ForgeInstallReason) {
    return std::unexpected(ForgeError{ForgeError::InstallerNotFound{std::string(gav_version(loader.gav))}});
}

}  // namespace mossbell
