#pragma once
// Where an entry's body goes as it arrives: a staged file beside its target or a buffer in
// memory, hashed as it is written. A file is moved over its target only once the caller has
// checked it; until then it is removed when dropped, so a failed or abandoned download leaves
// nothing behind.

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "mossbell/download/digest_set.hpp"
#include "mossbell/download/hash_writers.hpp"
#include "platform/staged_file.hpp"

namespace mossbell {

// Removes the part files that dead runs left of the batch's own targets, each folder once per
// batch, before the batch's first part file there. A killed run's leftovers are of files the
// next run writes again; any other name that looks like a part file may be a user's own.
class PartSweep {
public:
    explicit PartSweep(const std::vector<std::filesystem::path>& targets);
    void before_writing(const std::filesystem::path& target);

private:
    // The targets' file names by folder.
    std::map<std::filesystem::path, std::set<std::string, std::less<>>> targets_;
    std::set<std::filesystem::path> swept_;
};

class BodySink {
public:
    // With `writers`, the pieces are hashed and written on their threads.
    static std::expected<BodySink, std::error_code> to_file(const std::filesystem::path& target,
                                                            DigestSet digests, PartSweep& sweep,
                                                            HashWriters* writers = nullptr);
    static BodySink to_memory(DigestSet digests);

    BodySink(BodySink&&) noexcept;
    BodySink& operator=(BodySink&&) noexcept;
    ~BodySink();

    bool in_memory() const { return !core_->staged; }
    // The part file, for messages; empty in memory.
    std::filesystem::path path() const;
    std::uint64_t bytes() const { return bytes_; }

    // A failure of an earlier piece on the writers' threads may show only here or at finish.
    std::expected<void, std::error_code> write(const char* data, std::size_t size);
    // Every piece written so far is hashed and written: finish will not wait. Never waits.
    bool settled() const { return !strand_ || writers_->drained(*strand_); }
    // Call once, after the last write: every piece is hashed and written then.
    std::expected<const DigestSet*, std::error_code> finish();
    // The part file open for reading from its start, on a descriptor of its own.
    std::expected<std::shared_ptr<std::FILE>, std::error_code> read_back() const;
    // Renames the part file over its target; afterwards it is the target and stays.
    std::expected<void, std::error_code> commit();
    std::string take_memory() { return std::move(core_->memory); }

private:
    // Where the writers' threads work, so that moving the sink moves nothing they touch.
    struct Core {
        std::optional<platform::StagedFile> staged;
        std::string memory;
        DigestSet digests;
    };
    BodySink(std::optional<platform::StagedFile> staged, DigestSet digests);
    void settle();

    std::unique_ptr<Core> core_;
    HashWriters* writers_ = nullptr;
    std::unique_ptr<HashWriters::Strand> strand_;
    std::uint64_t bytes_ = 0;
};

}  // namespace mossbell
