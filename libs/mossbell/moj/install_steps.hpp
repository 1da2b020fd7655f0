#pragma once
// The steps of the base install. Each step looks at what is on disk, queues what is missing
// onto the plan's one download batch and records what the later steps and the command line
// need; nothing is downloaded between the steps except the documents a step must read (the
// asset index, the Java runtime's manifests).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "json/hex_bytes.hpp"
#include "mossbell/download/engine.hpp"
#include "mossbell/moj/error.hpp"
#include "mossbell/moj/hierarchy.hpp"
#include "mossbell/moj/installer.hpp"
#include "mossbell/moj/runtime_install.hpp"
#include "platform/http_client.hpp"

namespace mossbell {

// The Java a policy finds on this machine alone (a given executable, or the system's), or why
// there is none.
using LocalJvmChoice = std::expected<std::filesystem::path, BaseError>;

struct InstallContext {
    const BaseInstaller& installer;
    bool strict_libraries_check = false;
    InstallHandler& handler;
    const platform::HttpClient& client;
    runtime::StopToken stop;
    // Under way since the plan began, for a policy that downloads nothing; plan_jvm takes it.
    std::future<LocalJvmChoice> local_jvm;
};

// An asset also laid out under its own path, copied from the object store.
struct VirtualAsset {
    std::filesystem::path object;
    std::filesystem::path target;
    std::uint32_t size = 0;
    json::Sha1 sha1;
};

// The parent's client jar that the launched version's own jar is made from.
struct ClientCopy {
    std::filesystem::path source;
    std::optional<json::Sha1> sha1;  // the parent's download states it; else read from the file
};

struct InstallPlan {
    DownloadBatch batch;
    std::set<std::filesystem::path> queued;         // the batch's files, so none is fetched twice
    std::vector<std::filesystem::path> class_path;  // libraries, in order
    std::vector<std::filesystem::path> natives_jars;
    std::filesystem::path client_jar;  // on the class path
    std::optional<ClientCopy> client_copy;
    std::optional<std::string> logging_argument;
    std::string assets_index_name;
    std::filesystem::path game_assets;
    std::vector<VirtualAsset> virtual_assets;
    std::filesystem::path java;
    std::optional<MojangRuntimePlan> runtime;
};

// Queues a download unless one for the same file is queued already.
void queue_download(InstallPlan& plan, std::string url, std::filesystem::path file,
                    std::optional<std::uint32_t> size, std::optional<json::Sha1> sha1);

// DownloadResourcesCancelled once a stop is requested.
std::expected<void, BaseError> check_cancelled(InstallContext& ctx);

// versions/<jar version>/<jar version>.jar from the "client" download; ClientNotFound when
// there is neither a download nor the file. A version whose jar version is a parent's runs
// from versions/<id>/<id>.jar, made from the parent's jar once the downloads are done.
std::expected<void, BaseError> plan_client(InstallContext& ctx, const MergedVersion& version,
                                           InstallPlan& plan);
// After the downloads: the launched version's jar as a hard link to the parent's verified jar
// (a copy where no link can be made), made again only when its SHA-1 differs from the parent's.
// Never a download, so the batch's progress counts the client once.
std::expected<void, BaseError> place_client_copy(const InstallPlan& plan);
// The "client" logging configuration in assets/log_configs/<file id>, and its JVM argument.
std::expected<void, BaseError> plan_logging(InstallContext& ctx, const VersionMetadata& version,
                                            InstallPlan& plan);
// The libraries that apply on this host: class path entries and natives jars.
std::expected<void, BaseError> plan_libraries(InstallContext& ctx, const VersionMetadata& version,
                                              InstallPlan& plan);
// The asset index (fetched now when missing or stale) and its objects.
std::expected<void, BaseError> plan_assets(InstallContext& ctx, const VersionMetadata& version,
                                           InstallPlan& plan);
// For a policy that only looks at Javas on this machine, that look started on a thread of its own:
// a probe starts a JVM, which takes about as long as the other steps together. No future for a
// policy that may download a runtime.
std::future<LocalJvmChoice> start_local_jvm_choice(const BaseInstaller& installer,
                                                   const VersionMetadata& version);
// The Java the policy finds; for Mojang's runtime its missing files are queued.
std::expected<void, BaseError> plan_jvm(InstallContext& ctx, const VersionMetadata& version,
                                        InstallPlan& plan);

// Runs the batch, at most 40 transfers at a time.
std::expected<void, BaseError> run_downloads(InstallContext& ctx, InstallPlan& plan);

// After the downloads: the asset copies under virtual/<index id>/.
std::expected<void, BaseError> place_virtual_assets(const InstallPlan& plan);

}  // namespace mossbell
