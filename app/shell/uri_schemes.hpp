#pragma once
// The two schemes the web view loads from the shell itself: the embedded front end
// (vexora-app://localhost/...) and local images of the asset scope (asset://localhost/...).

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/shell/app_config.hpp"

namespace app::shell {

// The data folder once the set-up step has made it; none before, when assets are refused.
using DataDirSource = std::function<std::optional<std::filesystem::path>()>;

void register_uri_schemes(WebKitWebContext* context, const AppConfig& config,
                          DataDirSource data_dir);

}  // namespace app::shell
