#pragma once
// Reading pack resources: a file:// location from disk, any other location by one HTTP GET.
// Nothing is retried here; retries are the caller's.

#include <optional>
#include <string>
#include <string_view>

#include "modplatform/client/http_client.hpp"
#include "modplatform/error/pack_error.hpp"
#include "packwiz/formats/pack_file.hpp"

namespace packwiz {

// The whole resource as text. A file that cannot be read, or is not UTF-8, is Io with its
// path; a request that gets no answer or breaks off is Network with the client's text, a
// status outside 200-299 Network "GET {location} -> {code} {reason}". A web body that is not
// UTF-8 has each malformed sequence replaced by U+FFFD.
modplatform::PackResult<std::string> fetch_text(const modplatform::PackwizClient& client,
                                                std::string_view location);

// The whole resource as bytes, exactly as stored or sent; failures as fetch_text.
modplatform::PackResult<std::string> fetch_bytes(const modplatform::PackwizClient& client,
                                                 std::string_view location);

// pack.toml together with the exact bytes it was read from, so that the signature check
// verifies what the install uses.
struct FetchedPack {
    Pack pack;
    std::string bytes;
};

// One fetch of pack.toml (fetch_bytes), its text taken as fetch_text takes it and read by
// parse_pack_toml: its fetch error as it is, or Parse for "pack.toml" with the reader's text.
modplatform::PackResult<FetchedPack> fetch_pack_toml(const modplatform::PackwizClient& client,
                                                     std::string_view location);

// url_base_dir(location) + "icon.png" when a GET of it answers 2xx with no Content-Type, one
// that starts with "image/", or one holding a byte other than visible ASCII and tab; nothing
// otherwise, and on every failure. The body is not read.
std::optional<std::string> find_pack_icon_url(const modplatform::PackwizClient& client,
                                              std::string_view location);

}  // namespace packwiz
