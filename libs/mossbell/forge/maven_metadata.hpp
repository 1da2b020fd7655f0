#pragma once
// The Maven side of the Forge family that the version lists also read: the repositories'
// maven-metadata.xml documents, the version texts they list, and the numbers of a version text.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mossbell/forge/forge_error.hpp"
#include "platform/endpoints.hpp"

namespace mossbell {

struct VersionParts {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t patch = 0;
    friend bool operator==(const VersionParts&, const VersionParts&) = default;
};

// The text (cut before its first '-' when asked) split at '.': the first three components,
// each digits with an optional leading '+' and at most 65535; at least two components, a
// missing third is 0, later ones are ignored. Nothing when one of the first three is invalid.
std::optional<VersionParts> parse_version_parts(std::string_view text, bool cut_at_dash);
// One number of a version text: digits with an optional leading '+', at most 65535.
std::optional<std::uint16_t> parse_version_component(std::string_view text);

// Game-version texts derived from version numbers, added to by any thread that reads the
// metadata; an entry once made never changes.
class GameVersionCache {
public:
    const std::string& find_or_add(std::uint32_t key, const std::function<std::string()>& make);

private:
    std::mutex mutex_;
    std::map<std::uint32_t, std::string> texts_;  // node-based: references stay valid
};

struct ForgeMavenMetadata {
    std::string primary;                   // net.minecraftforge:forge, or net.neoforged:neoforge
    std::optional<std::string> secondary;  // NeoForge only: net.neoforged:forge (game 1.20.1)
    std::unique_ptr<GameVersionCache> game_version_cache = std::make_unique<GameVersionCache>();
    bool neoforge = false;
};

// The metadata URLs of a kind, in the order the documents come back.
std::vector<std::string> forge_maven_metadata_urls(ForgeLoaderKind kind,
                                                   const platform::Endpoints& endpoints);

// Downloads the kind's documents as cached entries of the download engine (refreshed by
// conditional requests) with the engine's own client; NeoForge's two at once. Blocking. Any
// document that cannot be fetched or read fails the whole call.
std::expected<ForgeMavenMetadata, ForgeError> fetch_forge_maven_metadata(
    ForgeLoaderKind kind, const platform::Endpoints& endpoints);

// The text of every `version` element, primary document first, each in document order. A
// document that is not the expected XML yields fewer texts or none, never an error; a
// self-closing `version`, or an element opening inside one, ends that document's list.
std::vector<std::string> version_texts(const ForgeMavenMetadata& metadata);
// The same for one document.
std::vector<std::string> document_version_texts(std::string_view document);

}  // namespace mossbell
