/*
 * Carries one download entry through its attempts. begin clears the last attempt and returns a
 * configured easy handle; while that handle runs, libcurl calls on_header and on_body, and finish
 * turns the outcome into a placed file, a kept one or a failure. A callback can only tell libcurl
 * to stop, so it leaves the reason in fault_ or refused_status_, which finish weighs before
 * libcurl's own code. The body gathers in part_, opened at the first bytes of a 200, and
 * entry_.file is replaced only once the checks in place have passed.
 */
#include "mossbell/download/transfer.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "mossbell/download/cache_meta.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the line is folded to lower case, so `name` must be given in lower case. The size test
// comes first because it keeps line[name.size()] in range. For "etag", the line "ETag: x" has its
// colon at index 4 and matches, while "ETag-Old: x" has a '-' there and does not.
bool named(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lower(line[i]) != name[i]) return false;
    return true;
}

std::string value_after_colon(std::string_view line) {
    // Without a colon, find gives npos and npos + 1 wraps to 0, so the whole line would be kept;
    // on_header calls this only after named has seen the colon.
    line.remove_prefix(line.find(':') + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // libcurl hands over header lines with their line ending, which must not end up in a stored
    // validator: `ETag: "a1"\r\n` becomes `"a1"`, quotes included.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                             line.back() == '\n'))
        line.remove_suffix(1);
    // A copy, since the header data is only good for the length of the callback.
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
    // The false marks a file that was already there; place passes true for one it has just stored.
    EntrySuccess out{entry.file, nullptr, false, {}, {}};
    if (entry.keep_open) {
        std::FILE* f = std::fopen(platform::path_text(entry.file).c_str(), "rbe");
        if (f == nullptr) {
            // errno is read before the message is built, as the calls that format it may overwrite
            // it.
            std::error_code ec(errno, std::generic_category());
            return std::unexpected(entry_error(
                entry, EntryErrorKind::Io,
                fmt::format("cannot open {}: {}", platform::path_text(entry.file), ec.message())));
        }
        out.open.reset(f, [](std::FILE* file) { std::fclose(file); });
    }
    return out;
}

// The entry, sweep and handler are held by reference and `writers` as a bare pointer, so all of
// them must outlive the Transfer.
Transfer::Transfer(const DownloadEntry& entry, std::size_t index,
                   std::vector<platform::HttpHeader> conditional, PartSweep& sweep,
                   DownloadHandler& handler, runtime::StopToken stop, HashWriters* writers)
    : entry_(entry),
      index_(index),
      conditional_(std::move(conditional)),
      sweep_(sweep),
      handler_(handler),
      stop_(std::move(stop)),
      writers_(writers) {}

Transfer::~Transfer() { release_handle(); }

// The easy handle goes first because it still points at the header list. Both pointers are nulled
// as they are freed, so a second call, such as the destructor's after abandon, does nothing. The
// handle must already be out of any multi handle.
void Transfer::release_handle() {
    if (easy_ != nullptr) curl_easy_cleanup(std::exchange(easy_, nullptr));
    if (header_list_ != nullptr) curl_slist_free_all(std::exchange(header_list_, nullptr));
}

TransferFailure Transfer::failure(EntryErrorKind kind, std::string message, bool retryable,
                                  long status) const {
    return TransferFailure{entry_error(entry_, kind, std::move(message), status), retryable};
}

// Leftovers of an earlier attempt would corrupt this one: an old fault_ would make finish reject a
// good body, and an old etag_ could be recorded for a new one. conditional_ is kept, so a retry
// sends the same validators until drop_conditional. On an early return, whatever was already
// allocated stays in the members for release_handle.
std::expected<CURL*, TransferFailure> Transfer::begin(const platform::HttpClient& client) {
    release_handle();
    part_.reset();
    announced_ = 0;
    fault_.reset();
    refused_status_ = 0;
    etag_.reset();
    last_modified_.reset();
    error_text_[0] = '\0';
    // Raised before the checks below, so an attempt that fails without a connection counts too.
    ++attempts_;

    // Refused before any connection to it is made; each later hop is judged as it goes.
    if (auto refused = platform::refused_address(entry_.url))
        return std::unexpected(failure(EntryErrorKind::Transport, std::move(*refused), false));
    auto lines = client.header_lines(conditional_);
    if (!lines)
        return std::unexpected(failure(EntryErrorKind::Transport, lines.error().message, false));
    easy_ = curl_easy_init();
    if (easy_ == nullptr)
        return std::unexpected(
            failure(EntryErrorKind::Transport, "cannot create a transfer handle", false));
    for (const auto& line : *lines) {
        // On failure curl_slist_append returns null and leaves the old list as it was.
        // header_list_ is replaced only on success, so the lines added so far can still be freed.
        curl_slist* grown = curl_slist_append(header_list_, line.c_str());
        if (grown == nullptr)
            return std::unexpected(
                failure(EntryErrorKind::Transport, "cannot build the request headers", false));
        header_list_ = grown;
    }
    // Comes before the options below, so that they win where both set the same one.
    client.configure(easy_, entry_.url);
    // With a null value libcurl neither asks for a compressed body nor decodes one, so sizes and
    // digests apply to the bytes as sent.
    if (entry_.identity_encoding) curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, nullptr);
    curl_easy_setopt(easy_, CURLOPT_URL, entry_.url.c_str());
    // libcurl keeps `this` and error_text_ as raw pointers, so the object must stay at its address
    // while the handle lives; the deleted copy operations see to that.
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_text_);
    // Lets whoever drives the handle find this Transfer again through CURLINFO_PRIVATE.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    // Fewer, larger pieces: each one is hashed and written on its own.
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, 64L * 1024L);
    if (header_list_ != nullptr) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_list_);
    return easy_;
}

size_t Transfer::on_header(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    // Every response on the way (redirects, 1xx) starts with its status line; only the last
    // one's validators belong to the body.
    if (line.starts_with("HTTP/")) {
        // If a 302 carries an ETag and the 200 after it has none, etag_ ends up empty instead of
        // holding the redirect's.
        t.etag_.reset();
        t.last_modified_.reset();
    } else if (named(line, "etag")) {
        t.etag_ = value_after_colon(line);
    } else if (named(line, "last-modified")) {
        t.last_modified_ = value_after_colon(line);
    }
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

// Called by on_body for the first bytes of a 200, and by place when no bytes came. On failure
// part_ stays empty.
std::expected<void, TransferFailure> Transfer::open_sink() {
    // SHA-1 only where something reads it: the entry's own check or the cache record.
    DigestSet digests(entry_.digests, entry_.reported, entry_.sha1 || entry_.cached);
    if (entry_.in_memory) {
        part_.emplace(BodySink::to_memory(std::move(digests)));
        return {};
    }
    auto part = BodySink::to_file(entry_.file, std::move(digests), sweep_, writers_);
    if (!part)
        return std::unexpected(
            failure(EntryErrorKind::Io,
                    fmt::format("cannot create a part file beside {}: {}",
                                platform::path_text(entry_.file), part.error().message()),
                    false));
    part_.emplace(std::move(*part));
    return {};
}

// Each refusal returns CURL_WRITEFUNC_ERROR, which libcurl reports as a mere write error; the real
// reason has to be in fault_ or refused_status_ before the return.
size_t Transfer::on_body(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    // Looked at once per piece, so this check notices a cancel only when more bytes arrive.
    if (t.stop_.stop_requested()) {
        t.fault_ = t.failure(EntryErrorKind::Cancelled, "the download was cancelled", false);
        return CURL_WRITEFUNC_ERROR;
    }
    // No sink yet means this is the first piece, so the status and length are read once per
    // attempt.
    if (!t.part_) {
        long status = 0;
        curl_easy_getinfo(t.easy_, CURLINFO_RESPONSE_CODE, &status);
        // Only a 200's body is ever written; for any other the status alone decides.
        if (status != 200) {
            t.refused_status_ = status;
            return CURL_WRITEFUNC_ERROR;
        }
        if (auto opened = t.open_sink(); !opened) {
            t.fault_ = std::move(opened.error());
            return CURL_WRITEFUNC_ERROR;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(t.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // libcurl gives -1 for an unknown length; announced_ then stays 0.
        if (length > 0) t.announced_ = static_cast<std::uint64_t>(length);
    }
    // Held as bytes arrive, so an endless body stops at the first byte too many.
    if (t.entry_.size && t.part_->bytes() + n > *t.entry_.size) {
        // With a size of 10 and 8 bytes held, a piece of 3 stops here with none of it written,
        // while a piece of 2 passes. A body that ends too short is left for place to find.
        t.fault_ = t.failure(EntryErrorKind::Size,
                             fmt::format("expected {} bytes, received more", *t.entry_.size), true);
        return CURL_WRITEFUNC_ERROR;
    }
    // The limit counts only when the entry has no size, and going over it is not retried.
    if (!t.entry_.size && t.part_->bytes() + n > t.entry_.limit) {
        t.fault_ =
            t.failure(EntryErrorKind::Size,
                      fmt::format("the body exceeds the limit of {} bytes", t.entry_.limit), false);
        return CURL_WRITEFUNC_ERROR;
    }
    if (auto written = t.part_->write(data, n); !written) {
        t.fault_ =
            t.failure(EntryErrorKind::Io,
                      fmt::format("cannot write {}: {}", platform::path_text(t.part_->path()),
                                  written.error().message()),
                      false);
        return CURL_WRITEFUNC_ERROR;
    }
    // The total is 0 when neither the entry nor the answer gives a length, so the handler must not
    // divide by it unchecked.
    const std::uint64_t total = t.entry_.size ? *t.entry_.size : t.announced_;
    t.handler_.on_bytes(t.index_, t.part_->bytes(), total);
    return n;
}

// To be called once per attempt: fault_ and the validators may be moved out or used up here, and
// begin sets them afresh.
std::expected<EntrySuccess, TransferFailure> Transfer::finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // Comes before `code`, which would only say that writing was stopped.
    if (fault_) {
        part_.reset();
        return std::unexpected(std::move(*fault_));
    }
    // For a 404 with a body, on_body sets refused_status_ to 404 and `code` is a write error; that
    // must reach the status test below instead of passing for a transport failure.
    if (refused_status_ == 0 && code != CURLE_OK) {
        part_.reset();
        // Asking again cannot make a refused address acceptable.
        if (auto refused = platform::refused_hop(easy_, code))
            return std::unexpected(failure(EntryErrorKind::Transport, std::move(*refused), false));
        // The buffer holds the more precise text, but libcurl may leave it empty; the generic text
        // for the code then stands in.
        std::string text = error_text_[0] != '\0' ? std::string(error_text_)
                                                  : std::string(curl_easy_strerror(code));
        return std::unexpected(failure(EntryErrorKind::Transport, std::move(text), !lasting(code)));
    }
    // A 304 counts only if validators were sent. Otherwise it falls through and fails as an
    // invalid status.
    if (status == 304 && !conditional_.empty()) return kept_after_304();
    if (status != 200) {
        part_.reset();
        // A 503 or a 429 may be retried; a 404 only when the entry retries any status.
        const bool retryable = status >= 500 || status == 429 || entry_.retry_any_status;
        return std::unexpected(failure(EntryErrorKind::InvalidStatus,
                                       fmt::format("the server answered with status {}", status),
                                       retryable, status));
    }
    return place();
}

std::expected<EntrySuccess, TransferFailure> Transfer::kept_after_304() {
    if (entry_.check) {
        // A shared_ptr built with a deleter calls it even for a null pointer, hence the test
        // before fclose.
        std::shared_ptr<std::FILE> stored(
            std::fopen(platform::path_text(entry_.file).c_str(), "rbe"), [](std::FILE* f) {
                if (f != nullptr) std::fclose(f);
            });
        std::optional<std::string> unreadable =
            stored ? entry_.check(stored.get()) : std::optional<std::string>("cannot open it");
        if (unreadable) {
            // The record vouches for a copy that cannot serve: both go, and the next attempt
            // asks for the whole body.
            std::error_code ignored;
            std::filesystem::remove(entry_.file, ignored);
            std::filesystem::remove(cache_meta_path(entry_.file), ignored);
            TransferFailure out = failure(
                EntryErrorKind::Content,
                fmt::format("the stored copy of {} does not read: {}", entry_.url, *unreadable),
                false);
            // retryable is false here, so the caller has to look at refetch as well to know that
            // another attempt is wanted.
            out.refetch = true;
            return std::unexpected(std::move(out));
        }
    }
    auto kept = keep_existing(entry_);
    if (!kept) return std::unexpected(TransferFailure{std::move(kept).error(), false});
    return std::move(*kept);
}

// The order matters: lengths are compared before the sink is finished, digests before the content
// check, and that before commit, so a body that fails one of them never replaces the old file.
std::expected<EntrySuccess, TransferFailure> Transfer::place() {
    if (!part_) {  // a 200 with an empty body
        if (auto opened = open_sink(); !opened) return std::unexpected(std::move(opened.error()));
    }
    const std::uint64_t bytes = part_->bytes();
    if (bytes == 0 && entry_.refuse_empty) {
        part_.reset();
        return std::unexpected(failure(EntryErrorKind::Empty, "empty response body", true));
    }
    if (entry_.size && bytes != *entry_.size) {
        part_.reset();
        return std::unexpected(
            failure(EntryErrorKind::Size,
                    fmt::format("expected {} bytes, received {}", *entry_.size, bytes), true));
    }
    auto settled = part_->finish();
    if (!settled) {
        // Built before the reset, because the path belongs to part_.
        std::string text = fmt::format("cannot write {}: {}", platform::path_text(part_->path()),
                                       settled.error().message());
        part_.reset();
        return std::unexpected(failure(EntryErrorKind::Io, std::move(text), false));
    }
    const DigestSet& digests = **settled;
    // Meaningful only if open_sink asked for SHA-1, that is for entries with a sha1 or a cache
    // record, and only those two cases use it below.
    const json::Sha1 sha1 = digests.sha1();
    if (entry_.sha1 && sha1 != *entry_.sha1) {
        part_.reset();
        return std::unexpected(failure(
            EntryErrorKind::Sha1,
            fmt::format("expected SHA-1 {}, received {}", entry_.sha1->to_hex(), sha1.to_hex()),
            true));
    }
    if (auto differs = digests.mismatch(entry_.digests)) {
        part_.reset();
        return std::unexpected(
            failure(EntryErrorKind::Digest, std::move(*differs), entry_.retry_mismatch));
    }
    EntrySuccess out{entry_.file, nullptr, true, {}, digests.others()};
    // A body in memory ends here: the content check, the commit, keep_open and the cache record
    // apply to files only.
    if (part_->in_memory()) {
        out.file.clear();
        out.bytes = part_->take_memory();
        part_.reset();
        return out;
    }
    if (entry_.check) {
        // Reads the part file while entry_.file is still untouched.
        auto body = part_->read_back();
        std::optional<std::string> unreadable =
            body ? entry_.check(body->get()) : std::optional<std::string>(body.error().message());
        if (unreadable) {
            part_.reset();
            // What arrived is not the document: it is never stored, and the old copy stays.
            return std::unexpected(failure(
                EntryErrorKind::Content,
                fmt::format("the body of {} does not read: {}", entry_.url, *unreadable), false));
        }
    }
    if (auto moved = part_->commit(); !moved) {
        std::string text =
            fmt::format("cannot move {} to {}: {}", platform::path_text(part_->path()),
                        platform::path_text(entry_.file), moved.error().message());
        part_.reset();
        return std::unexpected(failure(EntryErrorKind::Io, std::move(text), false));
    }
    if (entry_.keep_open) {
        // The file is already in place by now, so a failure here reports an error but does not
        // bring the old copy back.
        auto open = part_->read_back();
        if (!open) {
            part_.reset();
            return std::unexpected(
                failure(EntryErrorKind::Io,
                        fmt::format("cannot read {}: {}", platform::path_text(entry_.file),
                                    open.error().message()),
                        false));
        }
        out.open = std::move(*open);
    }
    part_.reset();

    if (entry_.cached) {
        // The record stores the length in 32 bits: 4294967295 bytes still fit, while one more
        // takes the other branch. It is written after the commit, so that it never describes a
        // body that was not placed.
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

// Also releases the handle, so it must be out of the multi first.
void Transfer::abandon() {
    part_.reset();
    release_handle();
}

}  // namespace mossbell
