#pragma once
// What pages may ask of the shell itself. The application's own commands need no grant; the
// shell's plugin commands ("plugin:NAME|COMMAND") run only when the calling window is granted
// them, and the opener opens only addresses inside its scope.

#include <span>
#include <string_view>

namespace app::shell {

// The plugin commands window `main` is granted, as command keys.
std::span<const std::string_view> main_window_grants();

// Whether a page of the window with that label may call the plugin command `key`.
bool plugin_command_allowed(std::string_view window_label, std::string_view key);

// The opener's scope: mailto:, tel:, http:// and https:// addresses (scheme in any case).
bool opener_url_allowed(std::string_view url);

}  // namespace app::shell
