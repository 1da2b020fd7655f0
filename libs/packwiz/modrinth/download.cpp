#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <stdexcept>
#include <variant>

#include "packwiz/client/hash_hex.hpp"
#include "packwiz/modrinth/api_request.hpp"
#include "packwiz/modrinth/modrinth_client.hpp"
#include "platform/http_status.hpp"

namespace packwiz {

namespace {

using namespace modrinth_detail;

constexpr int kAttempts = 4;
constexpr std::chrono::milliseconds kPauseStep{500};
constexpr std::size_t kReadSize = 64 * 1024;
// The announced length is the server's word: no more than this is reserved before bytes arrive.
constexpr std::uint64_t kLargestReservation = std::uint64_t{1} << 30;

// How one attempt ended: the body, a failure worth another attempt, or one that ends the call.
struct Retry {
    PackwizError error;
};
struct Final {
    PackwizError error;
};
using Attempt = std::variant<std::string, Retry, Final>;

Attempt attempt_download(const ModrinthClient& client, const std::string& url,
                         const CancelCheck& is_cancelled, const DownloadProgress& on_progress) {
    std::string body;
    std::uint64_t total = 0;
    bool cancelled = false;

    platform::HttpStream stream;
    stream.buffer_size = kReadSize;
    stream.on_head = [&](const platform::HttpHead& head) {
        // A failing status has no body worth reading.
        if (!platform::is_success_status(head.status)) return false;
        total = head.length.value_or(0);
        try {
            body.reserve(static_cast<std::size_t>(std::min(total, kLargestReservation)));
        } catch (const std::bad_alloc&) {
            // The length is only a hint: the buffer grows as bytes arrive.
        } catch (const std::length_error&) {
        }
        return true;
    };
    stream.on_data = [&](std::string_view chunk) {
        if (is_cancelled && is_cancelled()) {
            cancelled = true;
            return false;
        }
        body.append(chunk);
        if (on_progress) on_progress(body.size(), total);
        return true;
    };

    platform::HttpRequest request;
    request.url = url;
    auto end = client.web_client.stream(request, stream);
    if (!end) return Retry{PackwizError::network(std::move(end.error().message))};
    if (cancelled) return Final{PackwizError::cancelled()};
    const long status = end->head.status;
    if (!platform::is_success_status(status)) {
        auto failure = status_failure("download", status);
        if (is_busy(status)) return Retry{std::move(failure)};
        return Final{std::move(failure)};
    }
    // The check before the read that finds the end of the body.
    if (is_cancelled && is_cancelled()) return Final{PackwizError::cancelled()};
    if (body.empty()) return Retry{PackwizError::network("download -> empty response body")};
    if (total != 0 && body.size() != total) {
        return Retry{PackwizError::network(
            fmt::format("download -> truncated ({} of {} bytes)", body.size(), total))};
    }
    return body;
}

}  // namespace

PackResult<std::string> download_bytes_with_retry(const ModrinthClient& client,
                                                  const std::string& url,
                                                  const CancelCheck& is_cancelled,
                                                  const DownloadProgress& on_progress) {
    PackwizError last = PackwizError::network("download -> no attempt made");
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (is_cancelled && is_cancelled()) return std::unexpected(PackwizError::cancelled());
        auto outcome = attempt_download(client, url, is_cancelled, on_progress);
        if (auto* body = std::get_if<std::string>(&outcome)) return std::move(*body);
        if (auto* final = std::get_if<Final>(&outcome))
            return std::unexpected(std::move(final->error));
        last = std::move(std::get<Retry>(outcome).error);
        if (attempt + 1 < kAttempts) client.pause(kPauseStep * (attempt + 1));
    }
    return std::unexpected(std::move(last));
}

std::expected<void, std::string> verify_download_hash(const ResolvedVersion& version,
                                                      std::string_view bytes) {
    std::string_view format;
    std::string_view expected;
    if (version.sha512 && !version.sha512->empty()) {
        format = "sha512";
        expected = *version.sha512;
    } else if (version.sha1 && !version.sha1->empty()) {
        format = "sha1";
        expected = *version.sha1;
    } else {
        return {};
    }
    if (same_digest(hash_hex(format, bytes), expected)) return {};
    return std::unexpected(std::string("hash mismatch (corrupt download)"));
}

}  // namespace packwiz
