#pragma once
// Installing one of Mojang's Java runtime components into the JVM folder: the plan reads the
// runtime index and the chosen build's file manifest, creates the directories and queues the
// files that are missing or damaged; once the batch has run, the links are made and the
// executable files marked.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "mossbell/download/engine.hpp"
#include "mossbell/moj/error.hpp"
#include "platform/endpoints.hpp"
#include "platform/host.hpp"
#include "platform/http_client.hpp"

namespace mossbell {

struct RuntimeLink {
    std::filesystem::path path;  // root / the manifest's key
    std::string target;          // as the manifest gives it, relative to the link's folder
    friend bool operator==(const RuntimeLink&, const RuntimeLink&) = default;
};

struct MojangRuntimePlan {
    std::filesystem::path root;  // <jvm_dir>/<component>
    std::filesystem::path java;  // root/bin/java
    std::vector<RuntimeLink> links;
    std::vector<std::filesystem::path> executables;
};

// Fetches the runtime index (a cached download of endpoints.mojang_meta +
// endpoints.mojang_runtime_index_path) and the file manifest of the first build of
// `component` for host.java_platform, checked by its size and SHA-1. Creates the manifest's
// directories and pushes onto `batch` every file whose copy under root is missing or differs
// from its `raw` download; a complete runtime pushes nothing. A manifest with a key that is
// absolute or climbs out is refused whole before anything is made. No build for the platform
// or the component is JvmNotFound { major }.
std::expected<MojangRuntimePlan, BaseError> plan_mojang_runtime(
    const platform::HttpClient& client, const platform::Endpoints& endpoints,
    const std::filesystem::path& jvm_dir, std::string_view component, std::uint32_t major,
    const platform::HostIdentity& host, DownloadBatch& batch, DownloadHandler& handler,
    const runtime::StopToken& stop = {});

// After the batch has run: makes the links, each only when its target stays inside root
// (a link that would lead out is refused and left absent), and sets 0755 on the executables.
std::expected<void, BaseError> finish_mojang_runtime(const MojangRuntimePlan& plan);

}  // namespace mossbell
