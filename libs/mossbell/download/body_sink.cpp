#include "mossbell/download/body_sink.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace mossbell {

void PartSweep::before_writing(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (!swept_.insert(folder).second) return;
    // A folder that cannot be listed has nothing to sweep; writing there reports its own error.
    (void)platform::remove_stale_part_files(folder.empty() ? "." : folder);
}

BodySink::BodySink(std::optional<platform::StagedFile> staged, DigestSet digests)
    : staged_(std::move(staged)), digests_(std::move(digests)) {}

BodySink::BodySink(BodySink&&) noexcept = default;
BodySink& BodySink::operator=(BodySink&&) noexcept = default;
BodySink::~BodySink() = default;

std::expected<BodySink, std::error_code> BodySink::to_file(const std::filesystem::path& target,
                                                           DigestSet digests, PartSweep& sweep) {
    if (!digests.ok()) return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
    sweep.before_writing(target);
    auto staged = platform::StagedFile::create(target);
    if (!staged) return std::unexpected(staged.error());
    return BodySink(std::move(*staged), std::move(digests));
}

BodySink BodySink::to_memory(DigestSet digests) {
    return BodySink(std::nullopt, std::move(digests));
}

std::filesystem::path BodySink::path() const {
    return staged_ ? staged_->path() : std::filesystem::path();
}

std::expected<void, std::error_code> BodySink::write(const char* data, std::size_t size) {
    const std::string_view chunk(data, size);
    digests_.update(chunk);
    bytes_ += size;
    if (!staged_) {
        memory_.append(chunk);
        return {};
    }
    return staged_->write(chunk);
}

const DigestSet& BodySink::finish() {
    digests_.finish();
    return digests_;
}

std::expected<std::shared_ptr<std::FILE>, std::error_code> BodySink::read_back() const {
    if (!staged_) return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    const int fd = ::fcntl(staged_->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    // The duplicate shares the offset: each reader starts from the beginning itself.
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        std::error_code ec(errno, std::generic_category());
        ::close(fd);
        return std::unexpected(ec);
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        std::error_code ec(errno, std::generic_category());
        ::close(fd);
        return std::unexpected(ec);
    }
    return std::shared_ptr<std::FILE>(f, [](std::FILE* file) { std::fclose(file); });
}

std::expected<void, std::error_code> BodySink::commit() {
    if (!staged_) return {};
    return staged_->commit();
}

}  // namespace mossbell
