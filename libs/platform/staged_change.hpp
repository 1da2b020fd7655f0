#pragma once
// Bytes streamed toward a file that may already hold them, as an archive's entry is extracted:
// compared with the file as they come, and staged beside it (a StagedFile) only from the first
// byte that differs, the agreeing part copied from the file. A file that already holds the
// bytes is never written, and any other is replaced whole or not at all. Nothing is held in
// memory beyond one buffer.

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/staged_file.hpp"
#include "platform/unique_fd.hpp"

namespace platform {

class StagedChange {
public:
    // A link at `target` is followed, as atomic_replace follows it; the folder of the file it
    // leads to must exist. What is not a regular file there never holds the bytes.
    static std::expected<StagedChange, std::error_code> begin(const std::filesystem::path& target);

    StagedChange(StagedChange&&) noexcept = default;
    StagedChange& operator=(StagedChange&&) noexcept = default;

    std::expected<void, std::error_code> write(std::string_view bytes);
    // After the last write: whether the bytes differ from what the file holds (a missing file
    // differs, even from no bytes).
    std::expected<bool, std::error_code> differs();
    // Renames the staged bytes over the file; only after differs() answered true. Dropped
    // without it, the staged file goes and the file stays as it was.
    std::expected<void, std::error_code> commit();

private:
    StagedChange(std::filesystem::path file, UniqueFd current)
        : file_(std::move(file)), current_(std::move(current)) {}
    // From here on every byte goes to a staged file, which starts with the agreeing part.
    std::expected<void, std::error_code> diverge();

    std::filesystem::path file_;  // where the bytes land: the target, its links followed
    UniqueFd current_;            // the file as it stands; -1 when it is not a regular file
    std::uint64_t agreed_ = 0;    // bytes so far that the file holds too
    std::optional<StagedFile> staged_;
    std::vector<char> buffer_;
};

}  // namespace platform
