#pragma once
// The file a download is streamed into beside its target, hashed as it is written, and moved
// over the target only once the caller has checked it. Until then it is removed when dropped,
// so a failed or abandoned download leaves nothing behind.

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <memory>
#include <system_error>

#include "json/hex_bytes.hpp"

namespace mossbell {

// Names part files "<target>.part.<pid>.<n>"; one per batch, so that two launches, or two
// batches of one launch, never write into the same part file.
class PartNames {
public:
    PartNames();
    std::filesystem::path next(const std::filesystem::path& target);

private:
    long pid_;
    std::uint64_t counter_ = 0;
};

class PartFile {
public:
    // Creates the target's folders and a fresh part file beside it.
    static std::expected<PartFile, std::error_code> create(const std::filesystem::path& target,
                                                           PartNames& names);

    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&& other) noexcept;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile();

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t bytes() const { return bytes_; }

    std::expected<void, std::error_code> write(const char* data, std::size_t size);
    // The SHA-1 of everything written; call once, after the last write.
    json::Sha1 digest();
    // Renames the part file over `target`; afterwards it is the target and is no longer removed.
    std::expected<void, std::error_code> commit(const std::filesystem::path& target);
    // After commit: the file open for reading from its start (the part file's own descriptor,
    // so it is the content that was checked).
    std::expected<std::shared_ptr<std::FILE>, std::error_code> reopen_for_reading();

private:
    struct Hash;
    PartFile(std::filesystem::path path, int fd, std::unique_ptr<Hash> hash);
    void discard();

    std::filesystem::path path_;
    int fd_ = -1;
    std::unique_ptr<Hash> hash_;
    std::uint64_t bytes_ = 0;
    bool committed_ = false;
};

}  // namespace mossbell
