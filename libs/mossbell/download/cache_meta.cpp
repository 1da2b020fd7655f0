/*
 * Ties a downloaded file to a small JSON record beside it, so that a later fetch can be
 * conditional. Storing writes the record through an atomic replace; loading reads the record first
 * and then hashes the file itself, handing the record out only when length and SHA-1 both agree.
 * The record's validators then become request headers. A fault inside the record counts as no
 * record, while a fault on the cached file is reported with its path.
 */
#include "mossbell/download/cache_meta.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>

#include "json/reader_kind.hpp"
#include "mossbell/base/download.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool not_found(const std::error_code& code) { return code == std::errc::no_such_file_or_directory; }

// A short count from fread means end of file or an error, and only ferror tells them apart. A
// record of exactly 4096 bytes takes a second read that returns 0.
std::optional<std::string> read_rest(std::FILE* f) {
    std::string out;
    char buffer[4096];
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        out.append(buffer, n);
        if (n < sizeof buffer) {
            if (std::ferror(f)) return std::nullopt;
            return out;
        }
    }
}

}  // namespace

std::string CacheFileError::message() const {
    return fmt::format("i/o error on {}: {}", platform::path_text(path), code.message());
}

std::filesystem::path cache_meta_path(const std::filesystem::path& file) {
    std::filesystem::path out = file;
    // Appends to the name without a separator and keeps the extension, so `a.jar` and `a.zip` get
    // separate records.
    out += ".cache";
    return out;
}

std::string cache_meta_text(const CacheMeta& meta) {
    return json::to_text(meta, json::Layout::Compact);
}

json::ReadResult<CacheMeta> read_cache_meta(std::string_view text) {
    return json::read_text<CacheMeta>(text, json::text_options(json::ReaderKind::CacheRecord));
}

std::expected<void, CacheFileError> store_cache_meta(const std::filesystem::path& file,
                                                     const CacheMeta& meta) {
    // Leaves a record from an earlier download where it is; load_cache_meta refuses that one once
    // the file's bytes differ from it.
    if (!meta.etag && !meta.last_modified) return {};
    auto record = cache_meta_path(file);
    if (auto w = platform::atomic_replace(record, cache_meta_text(meta)); !w)
        return std::unexpected(CacheFileError{record, w.error()});
    return {};
}

std::expected<std::optional<CacheMeta>, CacheFileError> load_cache_meta(
    const std::filesystem::path& file) {
    auto record = cache_meta_path(file);
    auto record_stream = platform::open_file_stream(record, platform::OpenMode::read);
    if (!record_stream) {
        const std::error_code code = record_stream.error().code;
        if (not_found(code)) return std::nullopt;
        return std::unexpected(CacheFileError{record, code});
    }
    FilePtr rf(*record_stream);
    // Once open, any fault in reading or parsing the record only means there is none.
    auto text = read_rest(rf.get());
    if (!text) return std::nullopt;
    auto meta = read_cache_meta(*text);
    if (!meta) return std::nullopt;

    auto stream = platform::open_file_stream(file, platform::OpenMode::read);
    if (!stream) {
        const std::error_code code = stream.error().code;
        if (not_found(code)) return std::nullopt;
        return std::unexpected(CacheFileError{file, code});
    }
    FilePtr f(*stream);
    const auto info = platform::file_info(platform::descriptor_of(f.get()));
    if (!info) return std::unexpected(CacheFileError{file, info.error()});
    // The length is compared first because it needs no read of the content, while hashing reads
    // the file through.
    if (info->size != meta->size) return std::nullopt;
    auto digest = file_digest(f.get());
    if (!digest) return std::unexpected(CacheFileError{file, digest.error()});
    if (digest->size != meta->size || digest->sha1 != meta->sha1) return std::nullopt;
    return std::move(*meta);
}

std::vector<std::pair<std::string, std::string>> conditional_headers(const CacheMeta& meta) {
    // A record read from disk may hold neither validator; the list then stays empty and adds no
    // condition.
    std::vector<std::pair<std::string, std::string>> out;
    if (meta.etag) out.emplace_back("If-None-Match", *meta.etag);
    if (meta.last_modified) out.emplace_back("If-Modified-Since", *meta.last_modified);
    return out;
}

}  // namespace mossbell
