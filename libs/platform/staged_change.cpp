#include "platform/staged_change.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.hpp"

namespace platform {

namespace {

constexpr std::size_t kBuffer = 64 * 1024;

std::error_code last_error() { return {errno, std::generic_category()}; }

// Up to `size` bytes of the file at `offset`; fewer only at its end.
std::expected<std::size_t, std::error_code> read_at(int fd, char* out, std::size_t size,
                                                    std::uint64_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

std::expected<StagedChange, std::error_code> StagedChange::begin(
    const std::filesystem::path& target) {
    auto file = write_target(target);
    if (!file) return std::unexpected(file.error());
    UniqueFd current(::open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (current.get() >= 0 && (::fstat(current.get(), &info) != 0 || !S_ISREG(info.st_mode)))
        current = UniqueFd(-1);
    StagedChange change(std::move(*file), std::move(current));
    change.buffer_.resize(kBuffer);
    return change;
}

std::expected<void, std::error_code> StagedChange::diverge() {
    auto staged = StagedFile::create(file_);
    if (!staged) return std::unexpected(staged.error());
    for (std::uint64_t copied = 0; copied < agreed_;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBuffer, agreed_ - copied));
        auto got = read_at(current_.get(), buffer_.data(), want, copied);
        if (!got) return std::unexpected(got.error());
        // The file shrank under us: what it held no longer tells what was agreed.
        if (*got != want) return std::unexpected(std::make_error_code(std::errc::io_error));
        if (auto written = staged->write(std::string_view(buffer_.data(), want)); !written)
            return written;
        copied += want;
    }
    staged_ = std::move(*staged);
    return {};
}

std::expected<void, std::error_code> StagedChange::write(std::string_view bytes) {
    while (!staged_ && !bytes.empty()) {
        if (current_.get() < 0) {
            if (auto started = diverge(); !started) return started;
            break;
        }
        const std::size_t want = std::min(bytes.size(), kBuffer);
        auto got = read_at(current_.get(), buffer_.data(), want, agreed_);
        if (!got) return std::unexpected(got.error());
        std::size_t same = *got;
        if (std::memcmp(buffer_.data(), bytes.data(), *got) != 0) {
            same = 0;
            while (buffer_[same] == bytes[same]) ++same;
        }
        agreed_ += same;
        bytes.remove_prefix(same);
        if (same < want) {
            if (auto started = diverge(); !started) return started;
        }
    }
    if (staged_ && !bytes.empty()) return staged_->write(bytes);
    return {};
}

std::expected<bool, std::error_code> StagedChange::differs() {
    if (staged_) return true;
    if (current_.get() >= 0) {
        char next = 0;
        auto more = read_at(current_.get(), &next, 1, agreed_);
        if (!more) return std::unexpected(more.error());
        if (*more == 0) return false;
    }
    if (auto started = diverge(); !started) return std::unexpected(started.error());
    return true;
}

std::expected<void, std::error_code> StagedChange::commit() {
    if (!staged_) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    return staged_->commit();
}

}  // namespace platform
