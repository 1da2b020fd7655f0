#pragma once
// One entry fetched over HTTP on an easy handle that the batch loop drives: the body streamed
// into its sink while its length is held to the entry's size or limit, then checked and placed.

#include <curl/curl.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mossbell/download/body_sink.hpp"
#include "mossbell/download/engine.hpp"

namespace mossbell {

EntryError entry_error(const DownloadEntry& entry, EntryErrorKind kind, std::string message,
                       long status = 0);

// The entry's file as it lies on disk, opened for reading when the entry asks for that.
EntryResult keep_existing(const DownloadEntry& entry);

struct TransferFailure {
    EntryError error;
    bool retryable = false;
    // The stored copy a 304 confirmed does not read and is gone: ask again without validators.
    bool refetch = false;
};

class Transfer {
public:
    // `conditional`: the validators of a usable cache record; a 304 then keeps the file.
    // `writers`: the batch's threads that hash and write bodies, or none to do it inline.
    Transfer(const DownloadEntry& entry, std::size_t index,
             std::vector<platform::HttpHeader> conditional, PartSweep& sweep,
             DownloadHandler& handler, runtime::StopToken stop, HashWriters* writers = nullptr);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    // A fresh handle for the next attempt; the previous one, if any, must be out of the multi.
    std::expected<CURL*, TransferFailure> begin(const platform::HttpClient& client);
    CURL* handle() const { return easy_; }
    std::uint32_t attempts() const { return attempts_; }
    std::size_t index() const { return index_; }
    // Further attempts go without the cache record's validators.
    void drop_conditional() { conditional_.clear(); }

    // The body's pieces are all hashed and written, so finish will not wait for the writers.
    bool settled() const { return !part_ || part_->settled(); }
    // The attempt's handle is done with `code`: the file placed, or why not.
    std::expected<EntrySuccess, TransferFailure> finish(CURLcode code);
    // Drops the attempt and what it wrote.
    void abandon();

private:
    static size_t on_body(char* data, size_t size, size_t count, void* self);
    static size_t on_header(char* data, size_t size, size_t count, void* self);
    std::expected<EntrySuccess, TransferFailure> place();
    std::expected<EntrySuccess, TransferFailure> kept_after_304();
    std::expected<void, TransferFailure> open_sink();
    TransferFailure failure(EntryErrorKind kind, std::string message, bool retryable,
                            long status = 0) const;
    void release_handle();

    const DownloadEntry& entry_;
    std::size_t index_;
    std::vector<platform::HttpHeader> conditional_;
    PartSweep& sweep_;
    DownloadHandler& handler_;
    runtime::StopToken stop_;
    HashWriters* writers_;
    CURL* easy_ = nullptr;
    curl_slist* header_list_ = nullptr;
    std::uint32_t attempts_ = 0;

    // The state of the running attempt.
    std::optional<BodySink> part_;
    std::uint64_t announced_ = 0;           // the length the answer announced, 0 when none
    std::optional<TransferFailure> fault_;  // raised by a callback, which then stops the body
    long refused_status_ = 0;               // a status whose body was not taken
    std::optional<std::string> etag_;
    std::optional<std::string> last_modified_;
    char error_text_[CURL_ERROR_SIZE] = {};
};

}  // namespace mossbell
