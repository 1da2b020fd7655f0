#pragma once
// Pack files, pack archives and content fetched through the one download engine, with the
// attempts, pauses and failure texts of pack work. The body streams into a part file beside
// its target (or into memory), its length is held to a limit and its digests are computed as
// bytes arrive; a file is renamed into place only once it passed every check.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modplatform/client/pacer.hpp"
#include "modplatform/error/pack_error.hpp"
#include "mossbell/download/digest_set.hpp"
#include "platform/http_client.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"

namespace modplatform {

// No real pack file, mod or pack archive comes near these; a body that does is refused as it
// arrives, so an endless answer fills neither the disk nor the memory.
inline constexpr std::uint64_t kLargestPackFile = std::uint64_t{2} << 30;
inline constexpr std::uint64_t kLargestPackBodyInMemory = std::uint64_t{1} << 30;

struct PackDownload {
    std::string url;
    // The target; a link there is followed, so a shared file stays shared. None: in memory.
    std::optional<std::filesystem::path> file;
    std::uint64_t limit = kLargestPackFile;
    std::vector<mossbell::Digest> digests;       // the body must have these
    std::vector<mossbell::DigestKind> reported;  // handed back besides
    std::uint32_t attempts = 4;
    std::chrono::milliseconds pause_step{500};  // after attempt k (from 1) the wait is k times this
    bool retry_every_failure = false;  // else only transport failures, 429, 5xx and empty bodies
    bool refuse_empty = false;         // "download -> empty response body"
    bool retry_mismatch = false;       // a body with another digest earns another attempt
    bool keep_open = false;            // hand the file back open for reading, from its start
    // Names a refused status: "{subject} -> 404 Not Found"; empty: "GET {url} -> ...".
    std::string status_subject;
};

struct PackDownloadHooks {
    Pause pause;  // the waits between attempts; none: the engine waits without blocking
    runtime::StopToken stop;
    // Bytes of the running attempt and its announced length (0: none).
    runtime::ProgressSink<> progress;
};

struct PackDownloaded {
    std::string bytes;                      // the body of a download in memory
    std::vector<mossbell::Digest> digests;  // the reported ones, lowercase
    std::shared_ptr<std::FILE> open;        // the file, when the download asked to keep it open
};

// Failures: Cancelled; Network "GET {url}: {transport text}", "{subject} -> {status}",
// "download -> empty response body", "{subject} -> the body exceeds the limit of {} bytes";
// HashMismatch with the target (or url), the expected and the received digest; Other with the
// text of a file that could not be written.
PackResult<PackDownloaded> pack_download(const platform::HttpClient& client,
                                         const PackDownload& download,
                                         const PackDownloadHooks& hooks = {});

}  // namespace modplatform
