/*
 * Serves the work around a batch's transfers: it sets up the HTTP client, builds entries, checks
 * files against their expected size and digests, and renders failures as text. A cached entry gets
 * its target from the URL alone, through a hash that names a file in the cache folder. The path
 * form of file_matches only opens the file and leaves the checking to the stream form. Rendering
 * runs from the batch through each shown entry down to its kind.
 */
#include "mossbell/download/engine.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "mossbell/base/download.hpp"
#include "mossbell/base/error.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "vexora/build_config.hpp"

namespace mossbell {

namespace {

// Failed entries a batch's rendering names before it only counts the rest.
constexpr std::size_t kShownFailures = 5;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Kinds that carry a text show it quoted and InvalidStatus shows its code, while Empty and
// Cancelled drop whatever message is set. The return after the switch serves a value outside the
// enumerators.
std::string kind_debug(const EntryError& e) {
    switch (e.kind) {
        case EntryErrorKind::Transport:
            return "Transport(" + debug_quoted(e.message) + ")";
        case EntryErrorKind::InvalidStatus:
            return fmt::format("InvalidStatus({})", e.status);
        case EntryErrorKind::Size:
            return "Size(" + debug_quoted(e.message) + ")";
        case EntryErrorKind::Sha1:
            return "Sha1(" + debug_quoted(e.message) + ")";
        case EntryErrorKind::Digest:
            return "Digest(" + debug_quoted(e.message) + ")";
        case EntryErrorKind::Empty:
            return "Empty";
        case EntryErrorKind::Content:
            return "Content(" + debug_quoted(e.message) + ")";
        case EntryErrorKind::Io:
            return "Io(" + debug_quoted(e.message) + ")";
        case EntryErrorKind::Cancelled:
            return "Cancelled";
    }
    return "Transport(" + debug_quoted(e.message) + ")";
}

}  // namespace

platform::HttpClient mossbell_http_client() {
    platform::HttpClientOptions options;
    options.user_agent = fmt::format("mossbell/{}", vexora::build::kVersion);
    options.connect_timeout = std::chrono::seconds(30);
    options.stall_timeout = kStallTime;
    options.stall_speed = kStallSpeed;
    return platform::HttpClient(std::move(options));
}

DownloadEntry& batch_push(DownloadBatch& batch, std::string url, std::filesystem::path file) {
    DownloadEntry entry;
    entry.url = std::move(url);
    entry.file = std::move(file);
    // The reference points into the vector, so the next push may leave it dangling; set the
    // entry's fields before adding another.
    return batch.entries.emplace_back(std::move(entry));
}

DownloadEntry& batch_push_cached(DownloadBatch& batch, std::string_view url) {
    return batch.entries.emplace_back(cache_file_for_url(url));
}

std::filesystem::path download_cache_dir() {
    // Without HOME the cache still needs a place that is not the working folder.
    std::filesystem::path base =
        platform::local_data_dir().value_or(std::filesystem::temp_directory_path());
    return base / "VexoraLauncher" / "download-cache";
}

// Equal URLs share one cache file, and a URL that differs only in its query gets another. The
// SHA-1 is taken of the URL and not of the body, so it only names the file and the entry's `sha1`
// stays unset.
DownloadEntry cache_file_for_url(std::string_view url) {
    json::Sha1 digest;
    unsigned int len = 0;
    EVP_Digest(url.data(), url.size(), digest.bytes.data(), &len, EVP_sha1(), nullptr);
    DownloadEntry entry;
    entry.url = std::string(url);
    entry.file = download_cache_dir() / platform::path_from_text(digest.to_hex());
    entry.cached = true;
    entry.limit = platform::kDefaultBodyLimit;
    return entry;
}

std::expected<bool, std::error_code> file_matches(const std::filesystem::path& file,
                                                  std::optional<std::uint32_t> size,
                                                  const std::optional<json::Sha1>& sha1,
                                                  const std::vector<Digest>& digests) {
    auto opened = platform::open_file_stream(file, platform::OpenMode::read);
    if (!opened) {
        const std::error_code code = opened.error().code;
        // not_a_directory means a parent in the path is not a folder, so the target cannot exist
        // either. Other failures, such as a denied permission, are errors rather than a false.
        if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
            return false;
        return std::unexpected(code);
    }
    std::unique_ptr<std::FILE, decltype(&std::fclose)> f(*opened, &std::fclose);
    return file_matches(f.get(), size, sha1, digests);
}

std::expected<bool, std::error_code> file_matches(std::FILE* f, std::optional<std::uint32_t> size,
                                                  const std::optional<json::Sha1>& sha1,
                                                  const std::vector<Digest>& digests) {
    const auto info = platform::file_info(platform::descriptor_of(f));
    if (!info) return std::unexpected(info.error());
    if (info->kind != platform::FileKind::regular) return false;
    // A wrong length is settled here, before any of the content is read.
    if (size && info->size != *size) return false;
    if (digests.empty()) {
        // With no hash given, the kind and the length, if there is one, decide alone.
        if (!sha1) return true;
        auto digest = file_digest(f);
        if (!digest) return std::unexpected(digest.error());
        return (!size || digest->size == *size) && digest->sha1 == *sha1;
    }
    // SHA-1 is computed too by default, so one read serves `sha1` and `digests` alike.
    DigestSet set(digests, {});
    if (!set.ok()) return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
    std::uint64_t read = 0;
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        set.update(std::string_view(buffer, n));
        read += n;
        if (n < sizeof buffer) {
            if (std::ferror(f))
                return std::unexpected(std::error_code(errno, std::generic_category()));
            break;
        }
    }
    set.finish();
    // Counts the bytes really read, since the stream may not stand at its start: a 100-byte file
    // read from offset 10 gives 90, which fails a `size` of 100.
    if (size && read != *size) return false;
    if (sha1 && set.sha1() != *sha1) return false;
    return !set.mismatch(digests);
}

// `ff` gives 15 * 16 + 15 = 255 and `+a` gives 10. The second character of a pair is checked first
// and must be a digit, so `a+` is refused.
std::optional<json::Sha1> parse_sha1_hex(std::string_view text) {
    if (text.size() != 40) return std::nullopt;
    json::Sha1 out;
    for (std::size_t i = 0; i < 20; ++i) {
        const char a = text[2 * i];
        const char b = text[2 * i + 1];
        const int lo = hex_digit(b);
        if (lo < 0) return std::nullopt;
        int value = 0;
        if (a == '+') {
            value = lo;
        } else {
            const int hi = hex_digit(a);
            if (hi < 0) return std::nullopt;
            value = hi * 16 + lo;
        }
        out.bytes[i] = static_cast<std::uint8_t>(value);
    }
    return out;
}

std::string EntryError::debug() const {
    return fmt::format("EntryError {{ url: {}, kind: {} }}", debug_quoted(url), kind_debug(*this));
}

std::string BatchResult::debug() const {
    std::string failed;
    std::size_t shown = 0;
    std::size_t hidden = 0;
    for (const auto& entry : entries) {
        if (entry) continue;
        // Seven failures show the first five and then `, +2 more`. Hiding starts only once five
        // are shown, so that comma always follows an entry.
        if (shown == kShownFailures) {
            ++hidden;
            continue;
        }
        if (shown > 0) failed += ", ";
        failed += entry.error().debug();
        ++shown;
    }
    if (hidden > 0) failed += fmt::format(", +{} more", hidden);
    return fmt::format("BatchResult {{ errors: {}, cancelled: {}, failed: [{}] }}", errors,
                       cancelled, failed);
}

// `errors` is set by hand to match the one failed entry; `cancelled` stays false even for an error
// of kind Cancelled.
BatchResult single_entry_batch_result(EntryError error) {
    BatchResult out;
    out.entries.emplace_back(std::unexpected(std::move(error)));
    out.errors = 1;
    return out;
}

}  // namespace mossbell
