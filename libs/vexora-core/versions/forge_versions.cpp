/*
 * Fetches a loader's Maven metadata, derives a game version from each version text in it, and
 * keeps the texts whose derived version equals the requested one exactly. Forge texts carry the
 * game version before the first dash; NeoForge texts are mapped from their leading numbers or a
 * few fixed forms. The metadata brings its own cache to the derivation, so repeated NeoForge pairs
 * can reuse a text already made.
 */
#include "vexora-core/versions/forge_versions.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vexora {

namespace {

std::size_t decimal_digits(std::uint16_t n) { return std::to_string(n).size(); }

std::string forge_game_version(std::string_view v) {
    auto dash = v.find('-');
    if (dash == std::string_view::npos) return {};
    std::string game(v.substr(0, dash));
    // The game's own name of that pre-release.
    if (game == "1.7.10_pre4") return "1.7.10-pre4";
    return game;
}

std::string neoforge_game_version(std::string_view v, mossbell::GameVersionCache* cache) {
    // The line published in the older "forge" repository for 1.20.1.
    if (v == "47.1.82" || v.starts_with("1.20.1-")) return "1.20.1";
    if (v.starts_with("0.25w14craftmine.")) return "25w14craftmine";
    auto parts = mossbell::parse_version_parts(v, true);
    if (!parts) return {};
    if (parts->major <= 25) {
        auto make = [&] {
            return parts->minor == 0 ? fmt::format("1.{}", parts->major)
                                     : fmt::format("1.{}.{}", parts->major, parts->minor);
        };
        if (cache == nullptr) return make();
        // `major` is at most 25 here, so five bits hold it and distinct pairs get distinct keys.
        // For 20.4.237 the key is (4 << 16) | 20 = 262164 and the text is "1.20.4".
        std::uint32_t key = (std::uint32_t{parts->minor} << 16) | (parts->major & 0x1Fu);
        return cache->find_or_add(key, make);
    }
    // From 26 on, the loader version begins with the game version itself.
    if (parts->minor == 0) return {};
    std::size_t n = decimal_digits(parts->major) + 1 + decimal_digits(parts->minor);
    if (parts->patch != 0) n += 1 + decimal_digits(parts->patch);
    return std::string(v.substr(0, std::min(n, v.size())));
}

}  // namespace

std::string derive_game_version(std::string_view v, bool neoforge,
                                mossbell::GameVersionCache* cache) {
    return neoforge ? neoforge_game_version(v, cache) : forge_game_version(v);
}

std::vector<LoaderVersionEntry> forge_loader_entries(const mossbell::ForgeMavenMetadata& metadata,
                                                     std::string_view game_version) {
    std::vector<LoaderVersionEntry> out;
    for (auto& v : mossbell::version_texts(metadata)) {
        if (derive_game_version(v, metadata.neoforge, metadata.game_version_cache.get()) !=
            game_version)
            continue;
        if (metadata.neoforge) {
            // Must be worked out before `v` is moved from. "-alpha" is searched anywhere because a
            // number may follow it, as in 21.0.2-alpha.1.
            bool stable = !v.ends_with("-beta") && v.find("-alpha") == std::string::npos;
            out.push_back({std::move(v), stable});
        } else {
            auto dash = v.find('-');
            // A text without a dash derives an empty game version, so it gets here only when the
            // requested one is empty too.
            out.push_back({dash == std::string::npos ? std::move(v) : v.substr(dash + 1), true});
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

CoreResult<std::vector<LoaderVersionEntry>> list_forge_loader_versions(
    const platform::Endpoints& endpoints, mossbell::ForgeLoaderKind kind,
    std::string_view game_version) {
    auto metadata = mossbell::fetch_forge_maven_metadata(kind, endpoints);
    if (!metadata)
        return std::unexpected(
            CoreError::remote(fmt::format("forge repo: {}", metadata.error().debug())));
    return forge_loader_entries(*metadata, game_version);
}

}  // namespace vexora
