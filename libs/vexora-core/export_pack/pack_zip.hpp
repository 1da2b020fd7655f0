#pragma once
// The zip writer of pack archives: libarchive's zip format, Deflate at the default level, and
// entries that carry only their name (marked UTF-8), size, mode 0644 and one time stamp, so
// that the same input gives the same bytes in any locale. Entries go straight into the file;
// nothing is held back.

#include <archive.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/unique_fd.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

class PackZip {
public:
    // Creates or truncates `output`. Fails with Io on the file, or Modpack "zip: {}". Once
    // `stop` is requested, an entry being added fails as Cancelled between its chunks.
    static CoreResult<PackZip> create(const std::filesystem::path& output, std::time_t stamp,
                                      const runtime::StopToken& stop = {});

    PackZip(PackZip&&) noexcept = default;
    PackZip& operator=(PackZip&&) noexcept = default;
    ~PackZip();

    // A name that is not a plain relative path, or that is already written, is left out
    // (answering success), so no entry can climb out of the folder it is unpacked into.
    CoreResult<void> add_bytes(std::string_view name, std::string_view bytes);
    // The file's bytes in chunks; a file that cannot be opened, or is not a regular file, is
    // left out. A file that changes length while it is read fails as "zip write: {}".
    CoreResult<void> add_file(std::string_view name, const std::filesystem::path& file);
    // Whether `name` was written already.
    bool written(std::string_view name) const { return names_.contains(std::string(name)); }

    // Finishes the archive and syncs the file to disk; nothing may be added afterwards.
    CoreResult<void> finish();

private:
    struct ArchiveFree {
        void operator()(archive* a) const;
    };
    PackZip(platform::UniqueFd fd, std::filesystem::path output, std::time_t stamp,
            runtime::StopToken stop);
    bool claim(std::string_view name);

    platform::UniqueFd fd_;
    std::filesystem::path output_;
    std::time_t stamp_;
    runtime::StopToken stop_;
    std::unique_ptr<archive, ArchiveFree> zip_;
    std::set<std::string, std::less<>> names_;
};

}  // namespace vexora
