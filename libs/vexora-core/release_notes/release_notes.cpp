/*
 * Fetches one release of the launcher's repository from GitHub and turns it into Markdown text.
 * The address is built first, escaped byte by byte for the request and sent once; then the
 * answer's status, JSON and notes are checked in that order. The first check that fails ends the
 * call with a Remote error, so text is built from a decoded release with non-blank notes. No state
 * is kept between calls.
 */
#include "vexora-core/release_notes/release_notes.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/browser_client.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora/build_config.hpp"

namespace vexora {

namespace {

std::string release_address(std::string_view github_api,
                            const std::optional<std::string>& version) {
    const std::string releases =
        fmt::format("{}/repos/{}/releases", github_api, vexora::build::kReleaseRepository);
    if (!version) return releases + "/latest";
    // Case matters: "V0.9.2" becomes "vV0.9.2", and an empty version gives the bare tag "v".
    const std::string tag = version->starts_with('v') ? *version : "v" + *version;
    return releases + "/tags/" + tag;
}

// What a URL parser escapes in a path and the HTTP client refuses or sends raw: controls,
// space, non-ASCII bytes and "<>`{}. "?" and "#" stay, to start a query or fragment as there.
std::string escape_path_bytes(std::string_view address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : address) {
        // Where char is signed, a byte such as 0xC3 is negative; without the cast the range tests
        // and the table index below would go wrong.
        const auto c = static_cast<unsigned char>(ch);
        const bool escaped = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' ||
                             c == '`' || c == '{' || c == '}';
        if (!escaped) {
            out += ch;
            continue;
        }
        out += '%';
        // High half first: a space, 0x20, comes out as "%20". "%" itself is not escaped, so an
        // escape already in the address stays as it is.
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

std::string changelog_text(const GithubRelease& release, std::string_view notes) {
    const std::string& title = release.name.empty() ? release.tag_name : release.name;
    if (title.empty()) return std::string(notes);
    return fmt::format("# {}\n\n{}", title, notes);
}

}  // namespace

CoreResult<std::string> fetch_release_changelog(const platform::Endpoints& endpoints,
                                                const std::optional<std::string>& version) {
    // Kept unescaped, since the status error below quotes this form and not the one sent.
    const std::string address = release_address(endpoints.github_api, version);
    const platform::HttpClient client = platform::browser_http_client();
    auto response = client.send({.method = "GET",
                                 .url = escape_path_bytes(address),
                                 .headers = {{"Accept", "application/vnd.github+json"}},
                                 .body = {}});
    if (!response) return std::unexpected(CoreError::remote(response.error().message));
    if (response->status < 200 || response->status > 299)
        return std::unexpected(CoreError::remote(
            fmt::format("{} -> {}", address, platform::status_text(response->status))));
    auto release =
        json::read_text<GithubRelease>(response->body, json::text_options(json::ReaderKind::Body));
    if (!release)
        return std::unexpected(
            CoreError::remote(fmt::format("decode release: {}", release.error().to_string())));
    // A view into release->body, so the release must stay alive until changelog_text has copied
    // the notes.
    const std::string_view notes = trim_unicode(release->body);
    if (notes.empty()) return std::unexpected(CoreError::remote("release has no changelog"));
    return changelog_text(*release, notes);
}

}  // namespace vexora
