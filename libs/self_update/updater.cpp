/*
 * Carries an update from the manifest to the replaced executable. build() refuses a bad config
 * once, so the later steps can rely on one endpoint, a parsed key and a parsed running version.
 * check() fetches the manifest and returns an Update only for a newer release; download() fetches
 * that package into memory and returns it only after its signature and signed version match;
 * install() writes it over the executable. The steps keep no state in the Updater: the Update and
 * the package pass through the caller.
 */
#include "self_update/updater.hpp"

#include <fmt/format.h>

#include <chrono>
#include <string_view>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "mossbell/download/engine.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_info.hpp"
#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "platform/path_text.hpp"
#include "self_update/manifest.hpp"

namespace self_update {

namespace {

// The updater sets no time limit of a whole request: a package may take long. A server that
// stops sending for this long has failed.
constexpr std::chrono::seconds kStallLimit{30};

// Makes a new client for the manifest and for the package, both with the same limits. Only
// connecting and silence are limited, so a slow transfer that keeps moving is not cut off.
platform::HttpClient updater_client(const UpdaterConfig& config) {
    platform::HttpClientOptions options;
    options.user_agent = fmt::format("VexoraLauncher/{}", config.current_version);
    options.connect_timeout = std::chrono::seconds(30);
    options.stall_timeout = kStallLimit;
    return platform::HttpClient(std::move(options));
}

// Hands the caller each piece's length as the engine reports what the transfer holds so far.
class PackageBytes final : public mossbell::DownloadHandler {
public:
    explicit PackageBytes(const ChunkCallback& on_chunk) : on_chunk_(on_chunk) {}

    // `received` is the sum so far, so the difference to the last report is the new piece: reports
    // of 65536 and 131072 give two lengths of 65536. A `total` of 0 is passed on as no announced
    // length. The subtraction is unsigned and needs sums that never go down within one handler.
    void on_bytes(std::size_t, std::uint64_t received, std::uint64_t total) override {
        std::optional<std::uint64_t> announced;
        if (total > 0) announced = total;
        on_chunk_(received - reported_, announced);
        reported_ = received;
    }

private:
    // Only a reference, so the callback must outlive the handler; in download() both last until
    // the call returns.
    const ChunkCallback& on_chunk_;
    std::uint64_t reported_ = 0;
};

DownloadFailure failed(std::string message) { return DownloadFailure{false, std::move(message)}; }

// The release's trusted comment is "vexora <version> <target>": its second word.
std::optional<std::string_view> signed_version(std::string_view comment) {
    constexpr std::string_view kProduct = "vexora ";
    if (!comment.starts_with(kProduct)) return std::nullopt;
    comment.remove_prefix(kProduct.size());
    const std::string_view version = comment.substr(0, comment.find(' '));
    if (version.empty()) return std::nullopt;
    return version;
}

}  // namespace

std::expected<Updater, std::string> Updater::build(UpdaterConfig config) {
    if (config.endpoints.size() != 1)
        return std::unexpected(fmt::format("the updater needs exactly one endpoint, it has {}",
                                           config.endpoints.size()));
    // Refers into `config`, so it must not be used after the move at the end.
    const std::string& endpoint = config.endpoints.front();
    if (!endpoint.starts_with("https://") && !endpoint.starts_with("http://"))
        return std::unexpected(
            fmt::format("the updater's endpoint {:?} is not an http or https address", endpoint));
    auto key = read_minisign_key(config.pubkey);
    if (!key) return std::unexpected(std::move(key).error());
    // Parsed once here and kept beside the config, so check() compares against it without a
    // failure case of its own.
    auto current = parse_semantic_version(config.current_version);
    if (!current)
        return std::unexpected(fmt::format("the running version {:?} is not a semantic version",
                                           config.current_version));
    if (config.target.empty())
        return std::unexpected(std::string("the updater has no platform target"));
    return Updater(std::move(config), *key, std::move(*current));
}

std::expected<std::optional<Update>, std::string> Updater::check() const {
    const std::string& url = config_.endpoints.front();
    platform::HttpRequest request;
    request.url = url;
    auto response = updater_client(config_).send(request);
    if (!response)
        return std::unexpected(fmt::format("could not fetch the update manifest {}: {}", url,
                                           response.error().message));
    if (!platform::is_success_status(response->status))
        return std::unexpected(fmt::format("could not fetch the update manifest: {} -> {}", url,
                                           platform::status_text(response->status)));
    auto manifest =
        json::read_text<UpdateManifest>(response->body, json::text_options(json::ReaderKind::Body));
    if (!manifest)
        return std::unexpected(fmt::format("the update manifest {} is unreadable: {}", url,
                                           manifest.error().to_string()));
    auto version = parse_semantic_version(manifest->version);
    if (!version)
        return std::unexpected(fmt::format(
            "the update manifest's version {:?} is not a semantic version", manifest->version));
    // Comes before the platform lookup, so a manifest that is not newer is no error even when it
    // lacks this platform.
    if (precedence(*version, current_) != std::strong_ordering::greater) return std::nullopt;
    auto package = manifest->platforms.find(config_.target);
    if (package == manifest->platforms.end())
        return std::unexpected(
            fmt::format("the update manifest has no package for {}", config_.target));
    return Update{std::move(manifest->version), std::move(manifest->notes),
                  std::move(manifest->pub_date), std::move(package->second.url),
                  std::move(package->second.signature)};
}

std::expected<std::string, DownloadFailure> Updater::download(
    const Update& update, const ChunkCallback& on_chunk, const runtime::StopToken& stop) const {
    mossbell::DownloadBatch batch;
    // The batch holds this one entry, which is why the front of the results below is its outcome.
    mossbell::DownloadEntry& entry = batch.entries.emplace_back();
    entry.url = update.url;
    entry.in_memory = true;
    entry.limit = config_.size_cap;
    // One attempt also keeps the progress sums rising; a second one that counted from zero would
    // make the subtraction in PackageBytes wrap.
    entry.retries = 0;
    // The announced length and the chunks must count the same bytes.
    entry.identity_encoding = true;
    PackageBytes handler(on_chunk);
    auto ran = mossbell::sync_download_batch(batch, updater_client(config_), 1, handler, stop);
    if (!ran) return std::unexpected(failed("the update download could not start"));
    auto& got = ran->entries.front();
    // A stop may show on the batch or on the entry; both become the same failure without a
    // message, which the caller tells apart by the flag.
    if (ran->cancelled || (!got && got.error().kind == mossbell::EntryErrorKind::Cancelled))
        return std::unexpected(DownloadFailure{true, {}});
    if (!got) {
        const mossbell::EntryError& error = got.error();
        switch (error.kind) {
            // Gets its own text with the limit in it, whether or not the server announced a
            // length.
            case mossbell::EntryErrorKind::Size:
                return std::unexpected(
                    failed(fmt::format("the update package {} is larger than the limit of {} bytes",
                                       update.url, config_.size_cap)));
            case mossbell::EntryErrorKind::InvalidStatus:
                return std::unexpected(
                    failed(fmt::format("the update download failed: {} -> {}", update.url,
                                       platform::status_text(error.status))));
            default:
                return std::unexpected(failed(
                    fmt::format("the update download {} failed: {}", update.url, error.message)));
        }
    }
    // Runs on the complete bytes before they reach the caller. The value it returns is the signed
    // trusted comment, from which the version is read next.
    auto comment = verify_minisign(key_, got->bytes, update.signature);
    if (!comment)
        return std::unexpected(failed(
            fmt::format("the update package's signature does not verify: {}", comment.error())));
    // A package signed for another release would be installed and then offered again.
    const auto version = signed_version(*comment);
    if (!version)
        return std::unexpected(
            failed(fmt::format("the update package's signed comment {:?} names no version, "
                               "not the announced {}",
                               *comment, update.version)));
    // Compares the texts exactly, not by precedence, so the manifest and the signed comment must
    // spell the version alike: "0.9.3+a" does not match "0.9.3".
    if (*version != update.version)
        return std::unexpected(failed(fmt::format(
            "the update package is version {}, not the announced {}", *version, update.version)));
    // `got` is a reference into the batch's result, so without the move the whole package would be
    // copied.
    return std::move(got->bytes);
}

// Does not look at a signature itself: `package` has to be what download() returned.
std::expected<void, std::string> Updater::install(const std::string& package) const {
    // An unknown executable path is reported only here, so checking and downloading work without
    // one.
    if (!config_.executable) return std::unexpected(config_.executable.error());
    const std::filesystem::path& target = *config_.executable;
    // Read before the replacement, because the new file takes over these permissions; without them
    // it might not be executable. A missing file ends the install here.
    const auto info = platform::path_info(target, platform::Links::follow);
    if (!info)
        return std::unexpected(fmt::format("could not replace the launcher's executable {}: {}",
                                           platform::path_text(target), info.error().message()));
    platform::AtomicOptions options;
    options.mode = info->permissions;
    if (auto replaced = platform::atomic_replace(target, package, options); !replaced)
        return std::unexpected(fmt::format("could not replace the launcher's executable {}: {}",
                                           platform::path_text(target),
                                           replaced.error().message()));
    return {};
}

}  // namespace self_update
