#pragma once
// Bytes streamed toward a file that may already hold them, as an archive's entry is extracted:
// staged beside it (a StagedFile) as they come and compared with the file in the same pass, one
// read of it through one descriptor. A file that already holds the bytes is never written, and
// any other is replaced whole by the streamed bytes or not at all: nothing of the old file is
// copied, so a writer that changes it meanwhile cannot put its bytes into the result. Nothing
// is held in memory beyond one buffer.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_info.hpp"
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
    // differs, even from no bytes). A file changed while it was compared (its size, time or
    // identity moved) differs too, so that the streamed bytes replace it.
    std::expected<bool, std::error_code> differs();
    // Renames the staged bytes over the file; only after differs() answered true. Dropped
    // without it, the staged file goes and the file stays as it was.
    std::expected<void, std::error_code> commit();

private:
    StagedChange(std::filesystem::path file, UniqueFd current, FileInfo seen, StagedFile staged)
        : file_(std::move(file)),
          current_(std::move(current)),
          seen_(seen),
          staged_(std::move(staged)) {}
    // Whether the file still is the one opened, as it was when opened.
    bool unchanged() const;

    std::filesystem::path file_;        // where the bytes land: the target, its links followed
    UniqueFd current_;                  // the file as it stands; -1 when it is not a regular file
    FileInfo seen_;                     // of `current_` when opened
    std::uint64_t agreed_ = 0;          // bytes so far that the file holds too
    bool agreeing_ = true;              // no difference found yet
    std::optional<StagedFile> staged_;  // dropped once the file is known to hold the bytes
    std::vector<char> buffer_;
};

}  // namespace platform
