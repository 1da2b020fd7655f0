/*
 * Appends the app identifier and a fixed folder name to the local data folder, answering none when
 * that folder is unknown.
 */
#include "app/frame/login_window.hpp"

#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "vexora/build_config.hpp"

namespace app {

std::optional<std::filesystem::path> ms_login_data_dir() {
    auto local = platform::local_data_dir();
    if (!local) return std::nullopt;
    return *local / platform::path_from_text(vexora::build::kAppIdentifier) / "ms-login-webview";
}

}  // namespace app
