#pragma once
// The launcher's self-update: built from its configuration, it checks the manifest for a newer
// release, downloads that release's package for this platform into memory and accepts it only
// when its minisign signature verifies against the build's key, then puts it in place of the
// running executable. Every error is a text that says what failed and where.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/stop.hpp"
#include "self_update/minisign.hpp"
#include "self_update/version_order.hpp"

namespace self_update {

inline constexpr std::uint64_t kPackageSizeCap = 512ull * 1024 * 1024;

struct UpdaterConfig {
    std::vector<std::string> endpoints;  // exactly one: the manifest's address
    std::string pubkey;                  // base64 of the minisign public key file
    std::string current_version;         // the running launcher's semantic version
    std::string target;                  // the manifest's platform entry, "linux-x86_64"
    // The file an install replaces, or why it is not known.
    std::expected<std::filesystem::path, std::string> executable =
        std::unexpected(std::string("the running executable is not known"));
    std::uint64_t size_cap = kPackageSizeCap;
};

// A release newer than the running launcher, with this platform's package.
struct Update {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::string url;
    std::string signature;
};

struct DownloadFailure {
    bool cancelled = false;  // the caller asked to stop; `message` is then empty
    std::string message;
};

// Per received chunk of the package: its length and the announced content length, if any.
using ChunkCallback = std::function<void(std::uint64_t, std::optional<std::uint64_t>)>;

class Updater {
public:
    static std::expected<Updater, std::string> build(UpdaterConfig config);

    const UpdaterConfig& config() const { return config_; }

    // A newer release, or nothing when the manifest names this version or an older one.
    std::expected<std::optional<Update>, std::string> check() const;

    // The whole package, verified, fetched through the download engine in memory, held to the
    // size cap as bytes arrive, in one attempt. The engine looks at `stop` before each piece of
    // the body and at least every 50 ms while it waits for one; once requested the transfer is
    // dropped.
    std::expected<std::string, DownloadFailure> download(const Update& update,
                                                         const ChunkCallback& on_chunk,
                                                         const runtime::StopToken& stop) const;

    // Writes the package beside the executable with the executable's permissions, syncs it and
    // renames it over the executable; on failure the executable is untouched.
    std::expected<void, std::string> install(const std::string& package) const;

private:
    Updater(UpdaterConfig config, MinisignKey key, SemanticVersion current)
        : config_(std::move(config)), key_(key), current_(std::move(current)) {}

    UpdaterConfig config_;
    MinisignKey key_;
    SemanticVersion current_;
};

}  // namespace self_update
