/*
 * Streams a download into a uniquely named file beside its target and feeds the same bytes to a
 * SHA-1 context. The calls go in the order create, write for each chunk, digest, commit and, where
 * wanted, reopen_for_reading. The object owns both the descriptor and the name on disk; discard,
 * run by the destructor and by move assignment, closes the one and unlinks the other unless commit
 * has renamed it.
 */
#include "mossbell/download/part_file.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace mossbell {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

struct PartFile::Hash {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

PartNames::PartNames() : pid_(static_cast<long>(::getpid())) {}

std::filesystem::path PartNames::next(const std::filesystem::path& target) {
    std::filesystem::path out = target;
    out += ".part." + std::to_string(pid_) + "." + std::to_string(counter_++);
    return out;
}

std::expected<PartFile, std::error_code> PartFile::create(const std::filesystem::path& target,
                                                          PartNames& names) {
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return std::unexpected(ec);
    }
    // Set up before the file is opened, so a failure here leaves no file to remove.
    auto hash = std::make_unique<Hash>();
    if (!hash->ctx || EVP_DigestInit_ex(hash->ctx.get(), EVP_sha1(), nullptr) != 1)
        return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
    // A name left by a dead launch that had the same pid is skipped, never reused.
    for (int tries = 0; tries < 100; ++tries) {
        std::filesystem::path path = names.next(target);
        // O_EXCL makes an existing name fail with EEXIST, and the next try gets a higher counter:
        // after a.jar.part.1234.0 comes a.jar.part.1234.1. Reading is asked for too because
        // reopen_for_reading uses this same descriptor.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return PartFile(std::move(path), fd, std::move(hash));
        if (errno != EEXIST) return std::unexpected(last_error());
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

PartFile::PartFile(std::filesystem::path path, int fd, std::unique_ptr<Hash> hash)
    : path_(std::move(path)), fd_(fd), hash_(std::move(hash)) {}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      hash_(std::move(other.hash_)),
      bytes_(other.bytes_),
      committed_(other.committed_) {
    // A moved-from path has no promised value; cleared, it keeps the other object's destructor
    // from unlinking the file now owned here.
    other.path_.clear();
}

PartFile& PartFile::operator=(PartFile&& other) noexcept {
    // Assigning an object to itself would otherwise delete its own file in discard.
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        other.path_.clear();
        fd_ = std::exchange(other.fd_, -1);
        hash_ = std::move(other.hash_);
        bytes_ = other.bytes_;
        committed_ = other.committed_;
    }
    return *this;
}

PartFile::~PartFile() { discard(); }

void PartFile::discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

std::expected<void, std::error_code> PartFile::write(const char* data, std::size_t size) {
    EVP_DigestUpdate(hash_->ctx.get(), data, size);
    bytes_ += size;
    while (size > 0) {
        // One call may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal before any byte was written just repeats the call.
        ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

json::Sha1 PartFile::digest() {
    json::Sha1 out;
    unsigned int len = 0;
    EVP_DigestFinal_ex(hash_->ctx.get(), out.bytes.data(), &len);
    return out;
}

std::expected<void, std::error_code> PartFile::commit(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return std::unexpected(last_error());
    path_ = target;
    committed_ = true;
    return {};
}

std::expected<std::shared_ptr<std::FILE>, std::error_code> PartFile::reopen_for_reading() {
    // Writing left the offset at the end of the file. Until fdopen succeeds the descriptor stays
    // with this object, whose destructor closes it.
    if (::lseek(fd_, 0, SEEK_SET) < 0) return std::unexpected(last_error());
    std::FILE* f = ::fdopen(fd_, "rb");
    if (f == nullptr) return std::unexpected(last_error());
    fd_ = -1;  // the stream owns it now
    return std::shared_ptr<std::FILE>(f, [](std::FILE* file) { std::fclose(file); });
}

}  // namespace mossbell
