/*
 * Turns a pack download into one entry for the download engine, waits for it to end and turns the
 * outcome back into pack terms. The hooks for progress and pauses reach the engine through a
 * handler, while the stop token is passed beside it. An engine error goes through one mapping that
 * picks the kind of pack error and its text.
 */
#include "modplatform/client/pack_download.hpp"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "mossbell/download/engine.hpp"
#include "platform/atomic_file.hpp"
#include "platform/http_status.hpp"
#include "platform/path_text.hpp"

namespace modplatform {

namespace {

// Adapts the caller's hooks to the engine's handler interface. It keeps a reference, so the hooks
// must outlive it; pack_download holds both within a single call.
class Hooked final : public mossbell::DownloadHandler {
public:
    explicit Hooked(const PackDownloadHooks& hooks) : hooks_(hooks) {}

    void on_bytes(std::size_t, std::uint64_t received, std::uint64_t total) override {
        if (hooks_.progress) hooks_.progress({received, total});
    }
    // With a pause hook the wait happens inside this call, and zero is returned so that the engine
    // does not wait a second time. For a wanted 500 ms the hook gets 500 and the engine 0; without
    // a hook the engine gets its 500 back.
    std::chrono::milliseconds pause_before_retry(std::size_t, std::uint32_t,
                                                 std::chrono::milliseconds wanted) override {
        if (!hooks_.pause) return wanted;
        hooks_.pause(wanted);
        return std::chrono::milliseconds(0);
    }

private:
    const PackDownloadHooks& hooks_;
};

// Drops line ends and spaces from the end, so that the text can close a one-line message; a text
// of nothing else becomes empty. The result points into the argument and must not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

PackwizError failure(const PackDownload& download, const mossbell::EntryError& error) {
    using Kind = mossbell::EntryErrorKind;
    const std::string subject =
        download.status_subject.empty() ? "GET " + download.url : download.status_subject;
    switch (error.kind) {
        case Kind::Cancelled:
            return PackwizError::cancelled();
        case Kind::Transport:
            return PackwizError::network(
                fmt::format("GET {}: {}", download.url, trimmed(error.message)));
        case Kind::InvalidStatus:
            return PackwizError::network(
                fmt::format("{} -> {}", subject, platform::status_text(error.status)));
        case Kind::Empty:
            return PackwizError::network("download -> empty response body");
        case Kind::Size:
            return PackwizError::network(fmt::format("{} -> {}", subject, error.message));
        case Kind::Sha1:
        case Kind::Digest: {
            // "expected {kind} {hex}, received {hex}"
            const std::string_view text = error.message;
            // The received digest is recovered from the message text; the 9 characters skipped are
            // "received " itself. Searching from the end finds the part behind the expected
            // digest. A text without that word leaves the received digest empty. A change to the
            // engine's wording must be followed here.
            const auto at = text.rfind("received ");
            const std::string got =
                at == std::string_view::npos ? std::string() : std::string(text.substr(at + 9));
            const std::string expected =
                download.digests.empty() ? std::string() : download.digests.front().hex;
            return PackwizError::hash_mismatch(
                download.file ? platform::path_text(*download.file) : download.url, expected, got);
        }
        // These kinds leave the switch and become Other, with the engine's text unchanged.
        case Kind::Io:
        case Kind::Content:
            break;
    }
    return PackwizError::other(error.message);
}

}  // namespace

PackResult<PackDownloaded> pack_download(const platform::HttpClient& client,
                                         const PackDownload& download,
                                         const PackDownloadHooks& hooks) {
    mossbell::DownloadEntry entry;
    entry.url = download.url;
    if (download.file) {
        // Resolved before the engine is started, so a target that cannot be resolved ends as an Io
        // error without a request.
        auto target = platform::write_target(*download.file);
        if (!target) return std::unexpected(PackwizError::io(*download.file, target.error()));
        entry.file = std::move(*target);
    } else {
        entry.in_memory = true;
    }
    // What stands there is replaced whatever it holds: the caller decided to fetch.
    entry.keep_present = false;
    entry.limit = download.limit;
    entry.digests = download.digests;
    entry.reported = download.reported;
    entry.refuse_empty = download.refuse_empty;
    // Attempts include the first try and retries do not, so the default of 4 attempts gives 3
    // retries. The test for zero keeps the unsigned subtraction from wrapping round to a huge
    // count.
    entry.retries = download.attempts > 0 ? download.attempts - 1 : 0;
    entry.retry_pause = download.pause_step;
    entry.retry_mismatch = download.retry_mismatch;
    entry.retry_any_status = download.retry_every_failure;
    entry.keep_open = download.keep_open;

    Hooked handler(hooks);
    auto done = mossbell::sync_download_single(client, entry, handler, hooks.stop);
    if (!done) return std::unexpected(failure(download, done.error()));
    return PackDownloaded{std::move(done->bytes), std::move(done->digests), std::move(done->open)};
}

}  // namespace modplatform
