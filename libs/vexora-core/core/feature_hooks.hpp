#pragma once
// What a feature needs of a feature above it. The application fills the table in at set-up,
// so that no folder depends on one that needs it; an empty entry means that feature is not
// part of this program (a store tested alone), and the work that would call it goes without.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct CoreContext;
struct Instance;
struct ExportConfig;
struct SharePackParams;

// What a share repository holds for one pack version, rebuilt locally from the pack at its
// address: the version its pack.toml names, and, once the pack files could be built for it,
// the SHA-256 of their index.toml and their content fingerprint.
struct PublishedBaseline {
    std::optional<std::string> published_version;
    std::optional<std::string> published_index_hash;
    std::optional<std::string> published_signature;
    friend bool operator==(const PublishedBaseline&, const PublishedBaseline&) = default;
};

struct FeatureHooks {
    // Links (turned on) or detaches (turned off) the global files of every instance; called by
    // the settings store before a record whose global-files switch changed is written.
    std::function<CoreResult<void>(const std::filesystem::path& data_dir, bool turned_on)>
        switch_global_files;
    // The published baseline of a shared pack, for the share pull after its install; it never
    // fails, a problem leaves members absent.
    std::function<PublishedBaseline(const CoreContext& core, const platform::Endpoints& endpoints,
                                    const Instance& instance, const ExportConfig& config,
                                    std::string_view pack_url, const SharePackParams& params)>
        rebuild_published_baseline;
};

}  // namespace vexora
