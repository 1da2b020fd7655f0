#pragma once
// Address arithmetic of pack locations: the address of pack.toml, or a file:// URL naming it,
// plus paths relative to its folder with '/' between segments. Plain text in, plain text out;
// nothing here fails or touches the network.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace packwiz {

// The local file a "file://" location names (the scheme compared exactly, in lower case), or
// nothing. Only an empty host or "localhost" names a local file; the path stays absolute:
// file:///home/u/pack/pack.toml names /home/u/pack/pack.toml. "%XX" with two hexadecimal
// digits is decoded, any other '%' kept; malformed UTF-8 becomes U+FFFD. A path that decodes
// to a NUL byte names nothing (the system would cut it there).
std::optional<std::filesystem::path> file_url_to_path(std::string_view location);

// Everything up to and including the last '/'; empty without one.
std::string url_base_dir(std::string_view location);

// `base` followed by `relative`, each '/'-separated segment percent-encoded (ASCII letters,
// digits and -._~ kept, every other byte as %XX in upper case). Empty segments are kept, and no
// '/' is added: `base` ends in '/' (as url_base_dir gives it) or is empty.
std::string join_pack_url(std::string_view base, std::string_view relative);

// `relative` placed in the folder of `base`, not encoded and not normalised: mods/x.pw.toml
// and x.jar give mods/x.jar; without a '/' in `base`, `relative` alone.
std::string resolve_relative_url(std::string_view base, std::string_view relative);

// The text before the first '/'; empty when there is none or the path starts with '/'.
std::string first_path_segment(std::string_view path);

// True for a location that file_url_to_path reads from disk.
bool is_file_location(std::string_view location);

}  // namespace packwiz
