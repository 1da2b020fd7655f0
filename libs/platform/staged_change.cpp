/*
 * Stages a stream of bytes while comparing it with the file already at the target. begin opens
 * both sides, write stages each piece and compares until the first difference, differs settles the
 * answer, and commit renames. The calls must come in that order, because commit refuses while
 * agreeing_ still holds.
 */
#include "platform/staged_change.hpp"

#include <algorithm>
#include <cstring>

#include "platform/atomic_file.hpp"
#include "platform/file_io.hpp"
#include "platform/read_at.hpp"

namespace platform {

namespace {

constexpr std::size_t kBuffer = 64 * 1024;

bool same_state(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified == b.modified && a.changed == b.changed;
}

}  // namespace

std::expected<StagedChange, std::error_code> StagedChange::begin(
    const std::filesystem::path& target) {
    auto file = write_target(target);
    if (!file) return std::unexpected(file.error());
    auto opened = open_file(*file, OpenMode::read, {.no_follow = true});
    // Any failed open, not just a missing file, leaves -1 here, and the stream then counts as
    // different from the start.
    UniqueFd current = opened ? std::move(*opened) : UniqueFd(-1);
    FileInfo info;
    if (current.get() >= 0) {
        auto looked = file_info(current.get());
        if (looked) info = *looked;
        if (!looked || info.kind != FileKind::regular) current = UniqueFd(-1);
    }
    auto staged = StagedFile::create(*file);
    if (!staged) return std::unexpected(staged.error());
    StagedChange change(std::move(*file), std::move(current), info, std::move(*staged));
    change.agreeing_ = change.current_.get() >= 0;
    change.buffer_.resize(kBuffer);
    return change;
}

bool StagedChange::unchanged() const {
    const auto now = file_info(current_.get());
    if (!now || !same_state(*now, seen_)) return false;
    // Replaced under its name: the bytes compared are no longer what the name holds.
    const auto named = path_info(file_, Links::follow);
    return named && same_state(*named, seen_);
}

std::expected<void, std::error_code> StagedChange::write(std::string_view bytes) {
    if (!staged_) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    // The streamed bytes are staged, never the file's: what was compared is what is written.
    if (auto written = staged_->write(bytes); !written) return written;
    while (agreeing_ && !bytes.empty()) {
        // A piece of 100 KiB is compared as 64 KiB and then 36 KiB, with agreed_ as the file
        // offset of each read.
        const std::size_t want = std::min(bytes.size(), kBuffer);
        auto got = read_at(current_.get(), buffer_.data(), want, agreed_);
        if (!got) return std::unexpected(got.error());
        // A short read means the file ends before the stream does, which is a difference too.
        if (*got != want || std::memcmp(buffer_.data(), bytes.data(), want) != 0) {
            agreeing_ = false;
            break;
        }
        agreed_ += want;
        bytes.remove_prefix(want);
    }
    return {};
}

std::expected<bool, std::error_code> StagedChange::differs() {
    if (agreeing_) {
        // One byte past the agreed length tells whether the file is longer: 8 equal bytes against
        // a 10-byte file read 1 here, so they differ.
        char next = 0;
        auto more = read_at(current_.get(), &next, 1, agreed_);
        if (!more) return std::unexpected(more.error());
        agreeing_ = *more == 0 && unchanged();
    }
    // Destroying the staged file unlinks it, and a later write or commit gets invalid_argument.
    if (agreeing_) staged_.reset();
    return !agreeing_;
}

std::expected<void, std::error_code> StagedChange::commit() {
    if (!staged_ || agreeing_)
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    return staged_->commit();
}

}  // namespace platform
