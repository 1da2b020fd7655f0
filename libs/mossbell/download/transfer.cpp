#include "mossbell/download/transfer.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "mossbell/download/cache_meta.hpp"

namespace mossbell {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool named(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lower(line[i]) != name[i]) return false;
    return true;
}

std::string value_after_colon(std::string_view line) {
    line.remove_prefix(line.find(':') + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                             line.back() == '\n'))
        line.remove_suffix(1);
    return std::string(line);
}

// Asking again cannot mend these.
bool lasting(CURLcode code) {
    return code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL ||
           code == CURLE_OUT_OF_MEMORY || code == CURLE_TOO_MANY_REDIRECTS;
}

}  // namespace

EntryError entry_error(const DownloadEntry& entry, EntryErrorKind kind, std::string message,
                       long status) {
    return EntryError{entry.url, entry.file, kind, status, std::move(message)};
}

EntryResult keep_existing(const DownloadEntry& entry) {
    EntrySuccess out{entry.file, nullptr};
    if (entry.keep_open) {
        std::FILE* f = std::fopen(entry.file.c_str(), "rbe");
        if (f == nullptr) {
            std::error_code ec(errno, std::generic_category());
            return std::unexpected(
                entry_error(entry, EntryErrorKind::Io,
                            fmt::format("cannot open {}: {}", entry.file.string(), ec.message())));
        }
        out.open.reset(f, [](std::FILE* file) { std::fclose(file); });
    }
    return out;
}

Transfer::Transfer(const DownloadEntry& entry, std::vector<platform::HttpHeader> conditional,
                   PartNames& names)
    : entry_(entry), conditional_(std::move(conditional)), names_(names) {}

Transfer::~Transfer() { release_handle(); }

void Transfer::release_handle() {
    if (easy_ != nullptr) curl_easy_cleanup(std::exchange(easy_, nullptr));
    if (header_list_ != nullptr) curl_slist_free_all(std::exchange(header_list_, nullptr));
}

TransferFailure Transfer::failure(EntryErrorKind kind, std::string message, bool retryable,
                                  long status) const {
    return TransferFailure{entry_error(entry_, kind, std::move(message), status), retryable};
}

std::expected<CURL*, TransferFailure> Transfer::begin(const platform::HttpClient& client) {
    release_handle();
    part_.reset();
    fault_.reset();
    refused_status_ = 0;
    etag_.reset();
    last_modified_.reset();
    error_text_[0] = '\0';
    ++attempts_;

    auto lines = client.header_lines(conditional_);
    if (!lines)
        return std::unexpected(failure(EntryErrorKind::Transport, lines.error().message, false));
    easy_ = curl_easy_init();
    if (easy_ == nullptr)
        return std::unexpected(
            failure(EntryErrorKind::Transport, "cannot create a transfer handle", false));
    for (const auto& line : *lines) {
        curl_slist* grown = curl_slist_append(header_list_, line.c_str());
        if (grown == nullptr)
            return std::unexpected(
                failure(EntryErrorKind::Transport, "cannot build the request headers", false));
        header_list_ = grown;
    }
    client.configure(easy_, entry_.url);
    curl_easy_setopt(easy_, CURLOPT_URL, entry_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_text_);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    if (header_list_ != nullptr) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_list_);
    return easy_;
}

size_t Transfer::on_header(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    // Every response on the way (redirects, 1xx) starts with its status line; only the last
    // one's validators belong to the body.
    if (line.starts_with("HTTP/")) {
        t.etag_.reset();
        t.last_modified_.reset();
    } else if (named(line, "etag")) {
        t.etag_ = value_after_colon(line);
    } else if (named(line, "last-modified")) {
        t.last_modified_ = value_after_colon(line);
    }
    return size * count;
}

size_t Transfer::on_body(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    if (!t.part_) {
        long status = 0;
        curl_easy_getinfo(t.easy_, CURLINFO_RESPONSE_CODE, &status);
        // Only a 200's body is ever written; for any other the status alone decides.
        if (status != 200) {
            t.refused_status_ = status;
            return CURL_WRITEFUNC_ERROR;
        }
        auto part = PartFile::create(t.entry_.file, t.names_);
        if (!part) {
            t.fault_ = t.failure(EntryErrorKind::Io,
                                 fmt::format("cannot create a part file beside {}: {}",
                                             t.entry_.file.string(), part.error().message()),
                                 false);
            return CURL_WRITEFUNC_ERROR;
        }
        t.part_.emplace(std::move(*part));
    }
    // Held as bytes arrive, so an endless body stops at the first byte too many.
    if (t.entry_.size && t.part_->bytes() + n > *t.entry_.size) {
        t.fault_ = t.failure(EntryErrorKind::Size,
                             fmt::format("expected {} bytes, received more", *t.entry_.size), true);
        return CURL_WRITEFUNC_ERROR;
    }
    if (auto written = t.part_->write(data, n); !written) {
        t.fault_ = t.failure(
            EntryErrorKind::Io,
            fmt::format("cannot write {}: {}", t.part_->path().string(), written.error().message()),
            false);
        return CURL_WRITEFUNC_ERROR;
    }
    return n;
}

std::expected<EntrySuccess, TransferFailure> Transfer::finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (fault_) {
        part_.reset();
        return std::unexpected(std::move(*fault_));
    }
    if (refused_status_ == 0 && code != CURLE_OK) {
        part_.reset();
        std::string text = error_text_[0] != '\0' ? std::string(error_text_)
                                                  : std::string(curl_easy_strerror(code));
        return std::unexpected(failure(EntryErrorKind::Transport, std::move(text), !lasting(code)));
    }
    if (status == 304 && !conditional_.empty()) {
        auto kept = keep_existing(entry_);
        if (!kept) return std::unexpected(TransferFailure{std::move(kept).error(), false});
        return std::move(*kept);
    }
    if (status != 200) {
        part_.reset();
        const bool retryable = status >= 500 || status == 429;
        return std::unexpected(failure(EntryErrorKind::InvalidStatus,
                                       fmt::format("the server answered with status {}", status),
                                       retryable, status));
    }
    return place();
}

std::expected<EntrySuccess, TransferFailure> Transfer::place() {
    if (!part_) {  // a 200 with an empty body
        auto part = PartFile::create(entry_.file, names_);
        if (!part)
            return std::unexpected(
                failure(EntryErrorKind::Io,
                        fmt::format("cannot create a part file beside {}: {}", entry_.file.string(),
                                    part.error().message()),
                        false));
        part_.emplace(std::move(*part));
    }
    const std::uint64_t bytes = part_->bytes();
    if (entry_.size && bytes != *entry_.size) {
        part_.reset();
        return std::unexpected(
            failure(EntryErrorKind::Size,
                    fmt::format("expected {} bytes, received {}", *entry_.size, bytes), true));
    }
    const json::Sha1 sha1 = part_->digest();
    if (entry_.sha1 && sha1 != *entry_.sha1) {
        part_.reset();
        return std::unexpected(failure(
            EntryErrorKind::Sha1,
            fmt::format("expected SHA-1 {}, received {}", entry_.sha1->to_hex(), sha1.to_hex()),
            true));
    }
    if (auto moved = part_->commit(entry_.file); !moved) {
        std::string text = fmt::format("cannot move {} to {}: {}", part_->path().string(),
                                       entry_.file.string(), moved.error().message());
        part_.reset();
        return std::unexpected(failure(EntryErrorKind::Io, std::move(text), false));
    }
    EntrySuccess out{entry_.file, nullptr};
    if (entry_.keep_open) {
        auto open = part_->reopen_for_reading();
        if (!open) {
            part_.reset();
            return std::unexpected(failure(
                EntryErrorKind::Io,
                fmt::format("cannot read {}: {}", entry_.file.string(), open.error().message()),
                false));
        }
        out.open = std::move(*open);
    }
    part_.reset();

    if (entry_.cached) {
        if ((etag_ || last_modified_) && bytes <= std::numeric_limits<std::uint32_t>::max()) {
            CacheMeta meta{entry_.url, static_cast<std::uint32_t>(bytes), sha1, etag_,
                           last_modified_};
            if (auto stored = store_cache_meta(entry_.file, meta); !stored)
                return std::unexpected(
                    failure(EntryErrorKind::Io, stored.error().message(), false));
        } else {
            // The old record's validators describe a body that is gone.
            std::error_code ignored;
            std::filesystem::remove(cache_meta_path(entry_.file), ignored);
        }
    }
    return out;
}

void Transfer::abandon() {
    part_.reset();
    release_handle();
}

}  // namespace mossbell
