#include "vexora-core/export_pack/export_output.hpp"

#include <string>
#include <system_error>

#include "platform/file_io.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/downloads_placement.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// The bytes on disk before the name appears, so that a crash never leaves a pack under its
// final name with less in it than was written.
std::error_code sync_file(const fs::path& file) {
    auto fd = platform::open_file(file, platform::OpenMode::read);
    if (!fd) return fd.error();
    if (auto synced = platform::sync(fd->get()); !synced) return synced.error();
    return {};
}

void sync_folder(const fs::path& folder) {
    // The file is complete and named already; this only hastens the entry.
    (void)platform::sync_folder(folder);
}

// Removes the temporary file on every way out but the one that placed it.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (path_.empty()) return;
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    void placed() { path_.clear(); }

private:
    fs::path path_;
};

// The temporary name carries the final one when it fits in a file name, to tell the user what
// is being written; a long pack name would make it too long where the final name still fits.
std::string temporary_name(std::string_view final_name) {
    constexpr std::size_t kRoom = 200;
    return final_name.size() <= kRoom ? std::string(final_name) : std::string("export");
}

}  // namespace

CoreResult<std::string> place_export_output(
    const fs::path& data_dir, std::string_view stem, std::string_view extension,
    const std::function<CoreResult<void>(const fs::path&)>& write) {
    const fs::path folder = downloads_or_data_dir(data_dir);
    const std::string dotted = "." + std::string(extension);
    const std::string final_name = std::string(stem) + dotted;
    // Failures name the file the user expects, not the hidden one.
    const fs::path target = folder / platform::path_from_text(final_name);

    TemporaryFile temporary(temporary_beside(folder, temporary_name(final_name)));
    if (auto written = write(temporary.path()); !written) return std::unexpected(written.error());
    if (auto ec = sync_file(temporary.path())) return std::unexpected(CoreError::io(target, ec));
    auto placed = place_without_replacing(temporary.path(), folder, stem, dotted, 1);
    if (!placed) return std::unexpected(CoreError::io(target, placed.error()));
    temporary.placed();
    sync_folder(folder);
    return display_path(*placed);
}

}  // namespace vexora
