#pragma once
// The download engine, the path of every file download but the pictures' (below): game files and
// their cached metadata, loader installers, Java runtimes, pack files, content, the launcher's
// update package. Batches fetched in parallel on libcurl's multi interface, on the calling thread.
// Each entry says where its bytes go (a part file beside its target, or memory), what watches
// them as they stream (its size or a limit, its digests) and how it is retried; a file is moved
// into place only once verified. A file already on disk that passes the checks is kept without
// a request. Cached entries live in the download cache and are refreshed by conditional
// requests (see cache_meta.hpp).
//
// Documents read once in memory and not kept as files still go straight through
// platform::HttpClient::send, each with its body limit: the services' API answers (Modrinth,
// CurseForge, loader metadata, git hosts, game services, log paste, DNS over HTTPS), sign-in
// requests, the Temurin release list, the update manifest, published ".sha1" digests and packwiz
// metafiles. Two kinds of pictures come through send whole into memory too and are then kept as
// files by their owners, not by the engine: the image cache's, each written by an atomic replace
// as "<SHA-1 of the source>.<extension>" in the data folder's image-cache and fetched again once
// it is a day old (vexora-core/image_cache/image_cache.hpp), and skin textures, which a saved
// skin writes as a PNG in the skins folder and an export as a file in Downloads. The schematic
// downloads of the schematic web sources do not go through the engine either: each streams into
// memory through platform::HttpClient::stream under a 256 MiB bound, a block at a time so that
// a cancel stops it, and is handed whole to the schematic library, which converts it or writes
// it itself.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/hex_bytes.hpp"
#include "mossbell/download/digest_set.hpp"
#include "platform/http_client.hpp"
#include "runtime/stop.hpp"

namespace mossbell {

// A transfer slower than kStallSpeed bytes a second for kStallTime has stalled: it fails as a
// transport failure and is asked again as one.
inline constexpr std::chrono::seconds kStallTime{60};
inline constexpr std::uint32_t kStallSpeed = 100;

// The most bytes an entry without a size takes unless it says otherwise: far above any game
// file or installer a version or loader lists without its size. Documents take less (see
// cache_file_for_url).
inline constexpr std::uint64_t kUnsizedFileLimit = std::uint64_t{1} << 30;

// The engine's own client: User-Agent "mossbell/0.9.2", connect time-out 30 s, the stall
// above, no overall time-out. A test may lower the stall's time in a copy of its options.
platform::HttpClient mossbell_http_client();

// Tells why a stored document cannot serve, or nothing when it reads as what it is meant to be.
using DocumentCheck = std::function<std::optional<std::string>(std::FILE*)>;

struct DownloadEntry {
    std::string url;
    std::filesystem::path file;  // the target; unused in memory
    std::optional<std::uint32_t> size;
    std::optional<json::Sha1> sha1;
    std::vector<Digest> digests;       // further digests the body must have
    std::vector<DigestKind> reported;  // further digests handed back with the result
    // Without a size, the most bytes taken: one more fails the entry, as bytes arrive, and
    // nothing of it is kept.
    std::uint64_t limit = kUnsizedFileLimit;
    bool in_memory = false;     // the body is handed back in EntrySuccess::bytes, not written
    bool refuse_empty = false;  // an empty body is a failure worth another attempt
    // Asks for the body without a content encoding, so that the announced length counts the
    // bytes on_bytes reports.
    bool identity_encoding = false;
    // The file lives in the download cache. Without a sha1 it is refreshed by a conditional
    // request whenever its cache record is usable, and fetched in full otherwise.
    bool cached = false;
    // For a cached document: a body that does not read is never stored, and a stored copy
    // that does not read is removed with its record and fetched again in full.
    DocumentCheck check;
    bool keep_open = false;  // hand the file back open for reading, from its start
    // A file on disk that passes the checks is kept without a request; false always fetches.
    bool keep_present = true;
    std::uint32_t retries = 2;      // further attempts after the first
    bool retry_mismatch = true;     // a body with another digest earns another attempt
    bool retry_any_status = false;  // every refused status earns one, not only 429 and 5xx
    // Before further attempt n (1, 2, ...) the entry waits n times this.
    std::chrono::milliseconds retry_pause{0};
};

struct DownloadBatch {
    std::vector<DownloadEntry> entries;
};

// Appends an entry with default options and gives it back to set size and SHA-1 on.
DownloadEntry& batch_push(DownloadBatch& batch, std::string url, std::filesystem::path file);
// Appends an entry whose file is the download cache file of the URL.
DownloadEntry& batch_push_cached(DownloadBatch& batch, std::string_view url);
// A cached entry holds a document the launcher reads: without a size it takes at most
// platform::kDefaultBodyLimit bytes, as every other document does.
DownloadEntry cache_file_for_url(std::string_view url);
// $XDG_CACHE_HOME/VexoraLauncher/download-cache (~/.cache when unset).
std::filesystem::path download_cache_dir();

struct EntrySuccess {
    std::filesystem::path file;
    std::shared_ptr<std::FILE> open;  // set when the entry had keep_open
    bool fetched = false;             // false: the file on disk was kept
    std::string bytes;                // the body of an entry in memory
    std::vector<Digest> digests;      // of a fetched body: every digest but SHA-1, lowercase
};

enum class EntryErrorKind {
    Transport,      // no answer: connection, TLS, time-out, reset mid-body
    InvalidStatus,  // an answer the engine refused; `status` holds its code
    Size,           // the body's length differs from the entry's size
    Sha1,           // the body's SHA-1 differs from the entry's
    Digest,         // the body differs from another of the entry's digests
    Empty,          // the entry refuses an empty body and got one
    Content,        // a cached document that does not read as what it is meant to be
    Io,             // the file could not be written or moved into place
    Cancelled,      // the handler asked to stop before the entry was done
};

struct EntryError {
    std::string url;
    std::filesystem::path file;
    EntryErrorKind kind = EntryErrorKind::Transport;
    long status = 0;
    std::string message;  // what went wrong, for people
    // EntryError { url: "...", kind: InvalidStatus(404) }
    std::string debug() const;
};

using EntryResult = std::expected<EntrySuccess, EntryError>;

struct BatchResult {
    std::vector<EntryResult> entries;  // one per entry, in entry order
    std::size_t errors = 0;
    bool cancelled = false;  // the handler asked to stop during the batch
    // BatchResult { errors: 2, cancelled: false, failed: [EntryError { ... }, ...] }, at most
    // five failed entries shown.
    std::string debug() const;
};

BatchResult single_entry_batch_result(EntryError error);

struct DownloadProgress {
    std::uint32_t count = 0;        // entries finished, failed ones included
    std::uint32_t total_count = 0;  // entries in the batch
    std::uint64_t size = 0;         // bytes of finished entries whose size is known
    std::uint64_t total_size = 0;   // bytes of entries whose size is known
};

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    // Once with none done when a batch that has entries starts, then after each entry's outcome.
    virtual void on_progress(const DownloadProgress&) {}
    // Entry `index` of the batch has its outcome (called before the on_progress it causes).
    virtual void on_entry_done(std::size_t /*index*/, const EntryResult&) {}
    // Bytes of entry `index`'s running attempt; `total` is its size, the announced length or 0.
    virtual void on_bytes(std::size_t /*index*/, std::uint64_t /*received*/,
                          std::uint64_t /*total*/) {}
    // Before the batch waits for its sockets: `running` transfers in flight, `not_started`
    // entries not begun. The batch waits only when every slot is taken or none is left to start.
    virtual void on_wait(std::size_t /*running*/, std::size_t /*not_started*/) {}
    // Before further attempt `attempt` (1, 2, ...) of entry `index`, which wants to wait
    // `wanted`: how long the batch waits for it without holding up the other transfers. A
    // handler may wait itself, holding up the batch, and answer zero.
    virtual std::chrono::milliseconds pause_before_retry(std::size_t /*index*/,
                                                         std::uint32_t /*attempt*/,
                                                         std::chrono::milliseconds wanted) {
        return wanted;
    }
};

// Fails only when the batch cannot run at all (the transfer machinery cannot be set up).
// `stop` is looked at before the batch starts, between transfers and before each piece of a
// body is taken; once requested, what is still running stops.
std::expected<BatchResult, std::string> sync_download_batch(const DownloadBatch& batch,
                                                            const platform::HttpClient& client,
                                                            std::size_t concurrency,
                                                            DownloadHandler& handler,
                                                            const runtime::StopToken& stop = {});
EntryResult sync_download_single(const platform::HttpClient& client, const DownloadEntry& entry,
                                 DownloadHandler& handler, const runtime::StopToken& stop = {});

// The file exists and matches what is given: false when it is missing, is not a regular file
// or differs.
std::expected<bool, std::error_code> file_matches(const std::filesystem::path& file,
                                                  std::optional<std::uint32_t> size,
                                                  const std::optional<json::Sha1>& sha1,
                                                  const std::vector<Digest>& digests = {});
// The same of a file already open, read from where it stands to its end: the bytes checked are
// those of the file held, whatever its path names meanwhile.
std::expected<bool, std::error_code> file_matches(std::FILE* file,
                                                  std::optional<std::uint32_t> size,
                                                  const std::optional<json::Sha1>& sha1,
                                                  const std::vector<Digest>& digests = {});

// 40 bytes read as 20 base-16 pairs in either case, where a pair may also be "+" and one digit.
std::optional<json::Sha1> parse_sha1_hex(std::string_view text);

}  // namespace mossbell
