/*
 * Builds the application's fixed configuration from build constants and the embedded front end,
 * and works out the policy sent with a page. The shell's page scripts are set first, then hashed,
 * and the hashes go into the asset provider. page_content_security_policy later asks that provider
 * for a page's hashes and adds them to the stored base policy.
 */
#include "app/shell/app_config.hpp"

#include "app/shell/content_security.hpp"
#include "app/shell/page_scripts.hpp"
#include "frontend/embed/embedded_assets.hpp"
#include "frontend/embed/script_hash.hpp"
#include "vexora/build_config.hpp"

namespace app::shell {

// The caller gets a complete configuration or an error text; a partly filled one is dropped.
std::expected<AppConfig, std::string> generated_app_config() {
    AppConfig config;
    config.product_name = std::string(vexora::build::kProductName);
    config.version = std::string(vexora::build::kVersion);
    config.identifier = std::string(vexora::build::kAppIdentifier);
    config.link_scheme = "vexora";
    config.icon = "/vexora-logo.png";

    WindowConfig& window = config.main_window;
    window.label = "main";
    window.page = "/index.html";
    window.title = config.product_name;
    window.width = 1200;
    window.height = 780;
    window.min_width = 1000;
    window.min_height = 640;
    window.decorations = false;  // the front end draws its own title bar
    window.resizable = true;
    window.background_rgb[0] = window.background_rgb[1] = window.background_rgb[2] = 0x0d;

    config.tray = TrayConfig{
        .id = "main-tray",
        .tooltip = config.product_name,
        .show_text = "Open VEXORANE",
        .hide_text = "Hide to tray",
        .quit_text = "Quit",
    };

    // The policy must admit exactly the scripts the shell itself places into the page.
    config.page_scripts = {page_services_script()};
    std::vector<std::string> hashes;
    // A hash covers the exact text of a script, so a script changed after this point would no
    // longer match the policy and the page would refuse to run it.
    for (const auto& script : config.page_scripts) hashes.push_back(frontend::script_hash(script));
    config.assets = frontend::AssetProvider(std::move(hashes));

    config.content_security_policy = std::string(frontend::content_security_policy());
    // An empty policy would restrict nothing, so it counts as a failure.
    if (config.content_security_policy.empty())
        return std::unexpected(
            std::string("the embedded front end has no content-security policy"));
    if (!config.assets.get(window.page))
        return std::unexpected("the embedded front end has no " + window.page);
    return config;
}

std::string page_content_security_policy(const AppConfig& config, std::string_view page) {
    const auto hashes = config.assets.content_security_hashes(page);
    return policy_with_script_hashes(config.content_security_policy, hashes);
}

}  // namespace app::shell
