/*
 * Writes exported text under a name and extension given by the caller. The extension is checked
 * first, the name is reduced to a slug, and place_export_output then calls back with a temporary
 * path to fill.
 */
#include "vexora-core/export_pack/export_file.hpp"

#include <fmt/format.h>

#include <system_error>

#include "platform/file_io.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/export_pack/export_output.hpp"
#include "vexora-core/export_setup/export_tree.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// The extension goes behind a dot in a name inside the chosen folder: a separator, NUL or a
// folder's own name would lead the file elsewhere.
bool plain_extension(std::string_view ext) {
    // The length 3 is needed because the searched set contains a NUL, which would otherwise end it
    // after the two separators.
    return ext != "." && ext != ".." &&
           ext.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::error_code write_new(const fs::path& file, std::string_view bytes) {
    auto fd = platform::open_file(file, platform::OpenMode::write_new);
    if (!fd) return fd.error();
    if (auto written = platform::write_all(fd->get(), bytes); !written) return written.error();
    // Closed explicitly because some file systems report a failed write only at close.
    if (auto closed = platform::close_file(*fd); !closed) return closed.error();
    return {};
}

}  // namespace

CoreResult<std::string> write_export_file(const fs::path& data_dir, std::string_view name,
                                          std::string_view ext, std::string_view contents) {
    if (!plain_extension(ext))
        return std::unexpected(CoreError::modpack(fmt::format("invalid file extension: {}", ext)));
    const std::string stem = slugify(name);
    return place_export_output(
        data_dir, stem, ext, [&](const fs::path& temporary) -> CoreResult<void> {
            // A failure is reported under the slug and extension, beside the temporary file,
            // instead of under the temporary's own name.
            if (auto ec = write_new(temporary, contents))
                return std::unexpected(
                    CoreError::io(temporary.parent_path() /
                                      platform::path_from_text(fmt::format("{}.{}", stem, ext)),
                                  ec));
            return {};
        });
}

}  // namespace vexora
