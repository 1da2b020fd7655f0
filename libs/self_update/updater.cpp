#include "self_update/updater.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/atomic_file.hpp"
#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "self_update/manifest.hpp"

namespace self_update {

namespace {

using Clock = std::chrono::steady_clock;

// The updater sets no time limit of a whole request: a package may take long. A server that
// stops sending for this long has failed.
constexpr std::chrono::seconds kStallLimit{30};

platform::HttpClient updater_client(const UpdaterConfig& config) {
    platform::HttpClientOptions options;
    options.user_agent = fmt::format("VexoraLauncher/{}", config.current_version);
    options.connect_timeout = std::chrono::seconds(30);
    options.stall_timeout = kStallLimit;
    return platform::HttpClient(std::move(options));
}

// One package transfer on an easy handle: the body of a 2xx answer held to the size cap.
struct PackageTransfer {
    CURL* easy = nullptr;
    std::uint64_t cap = 0;
    const ChunkCallback* on_chunk = nullptr;
    std::string body;
    bool too_large = false;

    static size_t on_body(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<PackageTransfer*>(self);
        const size_t length = size * count;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (!platform::is_success_status(status))
            return length;  // a refusal's page: reported by its status
        curl_off_t announced = -1;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if ((announced >= 0 && static_cast<std::uint64_t>(announced) > t.cap) ||
            t.body.size() + length > t.cap) {
            t.too_large = true;
            return 0;
        }
        t.body.append(data, length);
        std::optional<std::uint64_t> total;
        if (announced >= 0) total = static_cast<std::uint64_t>(announced);
        (*t.on_chunk)(length, total);
        return length;
    }
};

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

DownloadFailure failed(std::string message) { return DownloadFailure{false, std::move(message)}; }

}  // namespace

std::expected<Updater, std::string> Updater::build(UpdaterConfig config) {
    if (config.endpoints.size() != 1)
        return std::unexpected(fmt::format("the updater needs exactly one endpoint, it has {}",
                                           config.endpoints.size()));
    const std::string& endpoint = config.endpoints.front();
    if (!endpoint.starts_with("https://") && !endpoint.starts_with("http://"))
        return std::unexpected(
            fmt::format("the updater's endpoint {:?} is not an http or https address", endpoint));
    auto key = read_minisign_key(config.pubkey);
    if (!key) return std::unexpected(std::move(key).error());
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
    const platform::HttpClient client = updater_client(config_);
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) return std::unexpected(failed("the update download could not start"));

    PackageTransfer transfer{easy.get(), config_.size_cap, &on_chunk, {}, false};
    char error_text[CURL_ERROR_SIZE] = {};
    client.configure(easy.get(), update.url);
    curl_easy_setopt(easy.get(), CURLOPT_URL, update.url.c_str());
    // The announced length and the chunks must count the same bytes: no transfer encoding.
    curl_easy_setopt(easy.get(), CURLOPT_ACCEPT_ENCODING, nullptr);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &PackageTransfer::on_body);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, error_text);
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK)
        return std::unexpected(failed("the update download could not start"));

    // Ticks on a fixed schedule: chunks that wake the poll in between do not delay them.
    auto next_tick = Clock::now() + std::chrono::milliseconds(kCancelTickMillis);
    int running = 1;
    while (true) {
        curl_multi_perform(multi.get(), &running);
        if (running == 0) break;
        const auto now = Clock::now();
        if (now >= next_tick) {
            if (stop.stop_requested()) {
                curl_multi_remove_handle(multi.get(), easy.get());
                return std::unexpected(DownloadFailure{true, {}});
            }
            next_tick += std::chrono::milliseconds(kCancelTickMillis);
            if (next_tick <= now) next_tick = now + std::chrono::milliseconds(kCancelTickMillis);
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - Clock::now());
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::max<long>(wait.count(), 1)),
                        nullptr);
    }

    CURLcode code = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    curl_multi_remove_handle(multi.get(), easy.get());

    if (transfer.too_large)
        return std::unexpected(
            failed(fmt::format("the update package {} is larger than the limit of {} bytes",
                               update.url, config_.size_cap)));
    if (code != CURLE_OK) {
        std::string reason = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
        // The error buffer only says the pre-request callback stopped it; name the address.
        if (auto refused = platform::refused_hop(easy.get(), code)) reason = std::move(*refused);
        return std::unexpected(
            failed(fmt::format("the update download {} failed: {}", update.url, reason)));
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (!platform::is_success_status(status))
        return std::unexpected(failed(fmt::format("the update download failed: {} -> {}",
                                                  update.url, platform::status_text(status))));
    if (auto verified = verify_minisign(key_, transfer.body, update.signature); !verified)
        return std::unexpected(failed(
            fmt::format("the update package's signature does not verify: {}", verified.error())));
    return std::move(transfer.body);
}

std::expected<void, std::string> Updater::install(const std::string& package) const {
    if (!config_.executable) return std::unexpected(config_.executable.error());
    const std::filesystem::path& target = *config_.executable;
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return std::unexpected(
            fmt::format("could not replace the launcher's executable {}: {}", target.string(),
                        std::error_code(errno, std::generic_category()).message()));
    platform::AtomicOptions options;
    options.mode = info.st_mode & 07777;
    if (auto replaced = platform::atomic_replace(target, package, options); !replaced)
        return std::unexpected(fmt::format("could not replace the launcher's executable {}: {}",
                                           target.string(), replaced.error().message()));
    return {};
}

}  // namespace self_update
