#pragma once
// Files opened by path, and reads and writes through their descriptors that go on through
// interruptions. Errors are the system's codes; the callers word them. Every descriptor is
// close-on-exec, so a child started meanwhile by any thread never inherits one.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/unique_fd.hpp"

namespace platform {

enum class OpenMode {
    read,               // an existing file, for reading
    read_write_create,  // for reading and writing, made when missing, never emptied
    write_new,          // made by this open, failing with file_exists when the name is taken
    write_truncate,     // for writing, made when missing, emptied when not
    append,             // for writing at the end whatever the offset, made when missing
};

struct OpenOptions {
    unsigned mode = 0644;  // the permission bits of a file that is made, less the umask
    // A symbolic link at the path fails (too_many_symbolic_link_levels) instead of being
    // followed. write_new never follows one anyway.
    bool no_follow = false;
    // Neither the open nor a read waits on a FIFO or device put in place of the file.
    bool non_blocking = false;
};

std::expected<UniqueFd, std::error_code> open_file(const std::filesystem::path& file, OpenMode how,
                                                   const OpenOptions& options = {});

// One read of up to `size` bytes from the descriptor's offset: 0 only at the end.
std::expected<std::size_t, std::error_code> read_some(int fd, char* out, std::size_t size);
// All of `bytes`, however many writes it takes; a write that makes no progress fails as io_error.
std::expected<void, std::error_code> write_all(int fd, std::string_view bytes);
// The file's bytes and size on the disk, not only in the system's cache.
std::expected<void, std::error_code> sync(int fd);
// Closes the descriptor now, answering what the close reports: some file systems report a
// failed write only there.
std::expected<void, std::error_code> close_file(UniqueFd& fd);
// Moves the descriptor's offset to `offset` bytes from the start.
std::expected<void, std::error_code> seek_to(int fd, std::uint64_t offset);
// A second descriptor of the same open file; the two share one offset.
std::expected<UniqueFd, std::error_code> duplicate(int fd);
// Sets the file's permission bits exactly, whatever the umask.
std::expected<void, std::error_code> set_permissions(int fd, unsigned mode);

// A stdio stream over the descriptor, which from then on the stream owns and closes.
std::expected<std::FILE*, std::error_code> open_stream(UniqueFd fd, const char* mode);
// The descriptor a stdio stream reads through, for positioned reads and checks of the open file.
int descriptor_of(std::FILE* stream);

// Why open_file_stream failed: the file and the system's code, which callers test
// (no_such_file_or_directory) and word themselves.
struct FileStreamError {
    std::filesystem::path file;
    std::error_code code;
    // "<file>: <the system's message>", the file as UTF-8 text.
    std::string text() const;
};

// A stdio stream on the file, opened as open_file opens it (close-on-exec, so no child started
// meanwhile inherits it), in the stdio mode that fits `how`: "rb" for read, "r+b" for
// read_write_create, "wb" for write_new and write_truncate, "ab" for append.
std::expected<std::FILE*, FileStreamError> open_file_stream(const std::filesystem::path& file,
                                                            OpenMode how,
                                                            const OpenOptions& options = {});

// Syncs the folder itself, so that a name just placed in it survives a crash; a file system
// that cannot sync a folder (EINVAL) is no failure.
std::expected<void, std::error_code> sync_folder(const std::filesystem::path& folder);

}  // namespace platform
