#pragma once
// One entry fetched over HTTP on an easy handle that the batch loop drives: the body streamed
// into a part file while its length is held to the entry's size, then checked and placed.

#include <curl/curl.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mossbell/download/engine.hpp"
#include "mossbell/download/part_file.hpp"

namespace mossbell {

EntryError entry_error(const DownloadEntry& entry, EntryErrorKind kind, std::string message,
                       long status = 0);

// The entry's file as it lies on disk, opened for reading when the entry asks for that.
EntryResult keep_existing(const DownloadEntry& entry);

struct TransferFailure {
    EntryError error;
    bool retryable = false;
};

class Transfer {
public:
    // `conditional`: the validators of a usable cache record; a 304 then keeps the file.
    Transfer(const DownloadEntry& entry, std::vector<platform::HttpHeader> conditional,
             PartNames& names);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    // A fresh handle for the next attempt; the previous one, if any, must be out of the multi.
    std::expected<CURL*, TransferFailure> begin(const platform::HttpClient& client);
    CURL* handle() const { return easy_; }
    std::uint32_t attempts() const { return attempts_; }

    // The attempt's handle is done with `code`: the file placed, or why not.
    std::expected<EntrySuccess, TransferFailure> finish(CURLcode code);
    // Drops the attempt and what it wrote.
    void abandon();

private:
    static size_t on_body(char* data, size_t size, size_t count, void* self);
    static size_t on_header(char* data, size_t size, size_t count, void* self);
    std::expected<EntrySuccess, TransferFailure> place();
    TransferFailure failure(EntryErrorKind kind, std::string message, bool retryable,
                            long status = 0) const;
    void release_handle();

    const DownloadEntry& entry_;
    std::vector<platform::HttpHeader> conditional_;
    PartNames& names_;
    CURL* easy_ = nullptr;
    curl_slist* header_list_ = nullptr;
    std::uint32_t attempts_ = 0;

    // The state of the running attempt.
    std::optional<PartFile> part_;
    std::optional<TransferFailure> fault_;  // raised by a callback, which then stops the body
    long refused_status_ = 0;               // a status whose body was not taken
    std::optional<std::string> etag_;
    std::optional<std::string> last_modified_;
    char error_text_[CURL_ERROR_SIZE] = {};
};

}  // namespace mossbell
