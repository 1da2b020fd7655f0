/*
 * Rebuilds what a share repository has published from its pack.toml and the local instance. The
 * version is read from the fetched text first, then the pack files are built at that version and
 * hashed. Each step fills the baseline as it goes, so an early return keeps what is already known.
 */
#include "vexora-core/share_publish/published_baseline.hpp"

#include <string>
#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/git_hosts/share_content.hpp"
#include "vexora-core/share_publish/share_pack_files.hpp"

namespace vexora {

namespace {

// The value of a `version = ...` line, or none for any other line.
std::optional<std::string_view> version_value(std::string_view line) {
    line = trim_unicode(line);
    if (!line.starts_with("version")) return std::nullopt;
    // The text after the key must start with "=" once trimmed, so a key such as "versions" is
    // refused.
    std::string_view rest = trim_unicode(line.substr(7));
    if (!rest.starts_with('=')) return std::nullopt;
    std::string_view value = trim_unicode(rest.substr(1));
    while (value.starts_with('"')) value.remove_prefix(1);
    while (value.ends_with('"')) value.remove_suffix(1);
    return trim_unicode(value);
}

}  // namespace

std::optional<std::string> pack_toml_version(std::string_view text) {
    std::size_t start = 0;
    // The bound includes text.size(), so text ending in a newline gets one last empty line, which
    // yields nothing.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A line whose value comes out empty is passed over for a later one.
        if (const auto value = version_value(line); value && !value->empty())
            return std::string(*value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

PublishedBaseline rebuild_published_baseline(const CoreContext& core,
                                             const platform::Endpoints& endpoints,
                                             const Instance& instance, const ExportConfig& config,
                                             std::string_view pack_url,
                                             const SharePackParams& params) {
    PublishedBaseline baseline;
    const auto text = http_get_text(core, pack_url);
    if (!text) return baseline;
    auto version = pack_toml_version(*text);
    if (!version) return baseline;
    // Copied before the string is moved into at_version below.
    baseline.published_version = version;

    ExportConfig at_version = config;
    // Building at the published version keeps a differing local version from showing up as a
    // content difference.
    at_version.version = std::move(*version);
    const auto built = build_share_pack_files(core, endpoints, instance.id, instance, at_version);
    if (!built) return baseline;
    baseline.published_index_hash = built->index_hash;
    // Uses the pack files alone, as publish_share_worker does, so the two fingerprints can be
    // compared.
    baseline.published_signature = share_content_fingerprint(built->files, params);
    return baseline;
}

}  // namespace vexora
