#pragma once
// The web front end's files, compiled into the executable, and the content-security policy that
// the shell sends with every page it serves from them.

#include <optional>
#include <string_view>
#include <vector>

namespace frontend {

struct EmbeddedAsset {
    std::string_view mime;   // the Content-Type to answer with
    std::string_view bytes;  // the file as built, constant for the process's lifetime
};

// The file at an exact path: a leading "/", compared byte for byte (no case folding, no
// normalisation). Nothing for any other path.
std::optional<EmbeddedAsset> find_embedded_asset(std::string_view path);

// Every path of the table, in its order.
std::vector<std::string_view> embedded_asset_paths();

// The policy for every HTML page. The pages carry no inline scripts and the shell places none
// into them, so no script hashes are added to it.
std::string_view content_security_policy();

}  // namespace frontend
