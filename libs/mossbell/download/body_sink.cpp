/*
 * Takes a download's body piece by piece, hashes it, and keeps it in memory or in a staged part
 * file that commit puts in place. With writers, the hashing and file writes of a sink run on their
 * threads through a strand, and the caller's thread only submits pieces. The expected order is
 * write, then finish, then read_back or commit. Before the first part file in a folder is made,
 * leftovers of the batch's own targets there are swept.
 */
#include "mossbell/download/body_sink.hpp"

#include <string_view>
#include <utility>

#include "platform/file_io.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

PartSweep::PartSweep(const std::vector<std::filesystem::path>& targets) {
    // Targets are grouped by folder: "mods/a.jar" and "mods/b.jar" give one key "mods" with two
    // names, so one pass over the folder covers both.
    for (const auto& target : targets)
        targets_[target.parent_path()].insert(platform::path_text(target.filename()));
}

void PartSweep::before_writing(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    // The folder is marked before the sweep runs, so each folder is tried once, even when the
    // sweep fails.
    if (!swept_.insert(folder).second) return;
    auto names = targets_.find(folder);
    if (names == targets_.end()) return;
    // A folder that cannot be listed has nothing to sweep; writing there reports its own error.
    (void)platform::remove_stale_part_files_of(folder.empty() ? "." : folder, names->second);
}

// Core sits on the heap so that its address survives a move of the sink; the strand's callback
// holds a raw pointer to it.
BodySink::BodySink(std::optional<platform::StagedFile> staged, DigestSet digests)
    : core_(std::make_unique<Core>(Core{std::move(staged), {}, std::move(digests)})) {}

BodySink::BodySink(BodySink&&) noexcept = default;

BodySink& BodySink::operator=(BodySink&& other) noexcept {
    if (this != &other) {
        // Replacing core_ destroys the old one, so its queued pieces must be done first.
        settle();
        core_ = std::move(other.core_);
        writers_ = std::exchange(other.writers_, nullptr);
        strand_ = std::move(other.strand_);
        bytes_ = other.bytes_;
    }
    return *this;
}

// No thread may still be working on the part file when it goes.
BodySink::~BodySink() { settle(); }

void BodySink::settle() {
    // The error is dropped here; finish is where a caller learns of it.
    if (strand_) (void)writers_->drain(*strand_);
}

std::expected<BodySink, std::error_code> BodySink::to_file(const std::filesystem::path& target,
                                                           DigestSet digests, PartSweep& sweep,
                                                           HashWriters* writers) {
    if (!digests.ok()) return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
    sweep.before_writing(target);
    auto staged = platform::StagedFile::create(target);
    if (!staged) return std::unexpected(staged.error());
    BodySink sink(std::move(*staged), std::move(digests));
    if (writers != nullptr) {
        sink.writers_ = writers;
        // The callback captures the Core and not the sink, because the sink is moved out on
        // return.
        sink.strand_ = writers->strand(
            [core = sink.core_.get()](std::string_view piece) -> std::optional<std::error_code> {
                core->digests.update(piece);
                if (auto written = core->staged->write(piece); !written) return written.error();
                return std::nullopt;
            });
    }
    return sink;
}

BodySink BodySink::to_memory(DigestSet digests) {
    return BodySink(std::nullopt, std::move(digests));
}

std::filesystem::path BodySink::path() const {
    return core_->staged ? core_->staged->path() : std::filesystem::path();
}

std::expected<void, std::error_code> BodySink::write(const char* data, std::size_t size) {
    const std::string_view chunk(data, size);
    // Counted before the piece is handled, so a piece that fails is included.
    bytes_ += size;
    if (strand_) {
        // Success here means the piece was accepted, not that it is on disk; a later write or
        // finish may report the failure.
        if (auto failed = writers_->submit(*strand_, chunk)) return std::unexpected(*failed);
        return {};
    }
    core_->digests.update(chunk);
    if (!core_->staged) {
        core_->memory.append(chunk);
        return {};
    }
    return core_->staged->write(chunk);
}

std::expected<const DigestSet*, std::error_code> BodySink::finish() {
    if (strand_) {
        // The writers update the same digests, so they must be done before these are finalised.
        // The returned pointer refers into the Core and is valid only as long as that lives.
        if (auto failed = writers_->drain(*strand_)) return std::unexpected(*failed);
    }
    core_->digests.finish();
    return &core_->digests;
}

std::expected<std::shared_ptr<std::FILE>, std::error_code> BodySink::read_back() const {
    if (!core_->staged)
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    // Closing the returned stream closes only the duplicate and leaves the staged file's own
    // descriptor open.
    auto fd = platform::duplicate(core_->staged->fd());
    if (!fd) return std::unexpected(fd.error());
    // The duplicate shares the offset: each reader starts from the beginning itself.
    if (auto moved = platform::seek_to(fd->get(), 0); !moved) return std::unexpected(moved.error());
    auto f = platform::open_stream(std::move(*fd), "rb");
    if (!f) return std::unexpected(f.error());
    return std::shared_ptr<std::FILE>(*f, [](std::FILE* file) { std::fclose(file); });
}

std::expected<void, std::error_code> BodySink::commit() {
    // A memory sink has nothing to place. This does not wait for the writers, so finish must have
    // succeeded first.
    if (!core_->staged) return {};
    return core_->staged->commit();
}

}  // namespace mossbell
