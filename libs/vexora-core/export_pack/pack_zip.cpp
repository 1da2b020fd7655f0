/*
 * Streams a zip through libarchive into a file descriptor that it owns. The calls must run in
 * order: create opens the file and sets up the format, add_bytes and add_file append entries, and
 * finish writes the end of the archive, syncs and closes. Both add methods share one set of names,
 * which lets the first entry of a name win. When a step fails the error is returned and the
 * partial file stays on disk, so removing it is up to the caller.
 */
#include "vexora-core/export_pack/pack_zip.hpp"

#include <archive_entry.h>
#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

// The most data handled between two looks at the stop token.
constexpr std::size_t kChunk = 256 * 1024;
// libarchive pads the last block unless told otherwise; a zip must end at its end record.
constexpr int kBlockSize = 64 * 1024;

struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// libarchive answers null when it has recorded no message, and a std::string must not be built
// from null.
std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// Setup, header and closing failures read "zip: {}"; failures while an entry's data is read or
// written read "zip write: {}".
CoreError zip_error(std::string text) { return CoreError::modpack(fmt::format("zip: {}", text)); }
CoreError write_error(std::string text) {
    return CoreError::modpack(fmt::format("zip write: {}", text));
}

}  // namespace

void PackZip::ArchiveFree::operator()(archive* a) const { archive_write_free(a); }

PackZip::PackZip(platform::UniqueFd fd, fs::path output, std::time_t stamp, runtime::StopToken stop)
    : fd_(std::move(fd)), output_(std::move(output)), stamp_(stamp), stop_(std::move(stop)) {}

// Members are destroyed in reverse order, so zip_ goes before fd_. Freeing an archive that was not
// closed may still write to the descriptor, which therefore has to be open at that point; keep
// zip_ declared after fd_.
PackZip::~PackZip() = default;

CoreResult<PackZip> PackZip::create(const fs::path& output, std::time_t stamp,
                                    const runtime::StopToken& stop) {
    auto fd = platform::open_file(output, platform::OpenMode::write_truncate);
    if (!fd) return std::unexpected(CoreError::io(output, fd.error()));
    // The descriptor gets its owner before libarchive is set up, so each early return below closes
    // it.
    PackZip zip(std::move(*fd), output, stamp, stop);
    zip.zip_.reset(archive_write_new());
    archive* a = zip.zip_.get();
    if (a == nullptr) return std::unexpected(zip_error("out of memory"));
    if (archive_write_set_format_zip(a) != ARCHIVE_OK ||
        // Names are marked UTF-8 whatever the process locale, so the bytes do not depend on it.
        archive_write_set_options(a, "zip:compression=deflate,zip:hdrcharset=UTF-8") !=
            ARCHIVE_OK ||
        archive_write_set_bytes_per_block(a, kBlockSize) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a, 1) != ARCHIVE_OK ||
        archive_write_open_fd(a, zip.fd_.get()) != ARCHIVE_OK)
        return std::unexpected(zip_error(archive_text(a)));
    // libarchive was given the descriptor's number, not a pointer into this object, so moving the
    // PackZip out leaves the archive working.
    return zip;
}

// Answers true once per name: claiming "icon.png" twice gives true, then false. Names are compared
// byte for byte, so "a.jar" and "A.jar" are two entries.
bool PackZip::claim(std::string_view name) {
    if (!platform::check_relative_path(name)) return false;
    return names_.emplace(name).second;
}

namespace {

// Name, size, regular file 0644 and the stamp: nothing of the local user or other times.
std::unique_ptr<archive_entry, EntryFree> entry_for(std::string_view name, std::uint64_t size,
                                                    std::time_t stamp) {
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    if (!entry) return entry;
    // A string_view need not end in a NUL, which the C call below relies on, hence the copy.
    const std::string text(name);
    archive_entry_set_pathname_utf8(entry.get(), text.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The size goes into the header before any data, so the caller must then write exactly this
    // many bytes.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    archive_entry_set_mtime(entry.get(), stamp, 0);
    return entry;
}

}  // namespace

CoreResult<void> PackZip::add_bytes(std::string_view name, std::string_view bytes) {
    if (!claim(name)) return {};
    archive* a = zip_.get();
    auto entry = entry_for(name, bytes.size(), stamp_);
    if (!entry) return std::unexpected(zip_error("out of memory"));
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
        return std::unexpected(zip_error(archive_text(a)));
    // With 256 KiB chunks, 600 KiB (614400 bytes) goes out as 262144, 262144 and 90112. Empty
    // input skips the loop and leaves an entry of length 0.
    while (!bytes.empty()) {
        if (stop_.stop_requested()) return std::unexpected(CoreError::cancelled());
        const std::size_t chunk = std::min(bytes.size(), kChunk);
        if (archive_write_data(a, bytes.data(), chunk) < 0)
            return std::unexpected(write_error(archive_text(a)));
        bytes.remove_prefix(chunk);
    }
    // Ends the entry's compressed data here, so an error in its last bytes is reported for this
    // entry and not for the next one.
    if (archive_write_finish_entry(a) != ARCHIVE_OK)
        return std::unexpected(write_error(archive_text(a)));
    return {};
}

CoreResult<void> PackZip::add_file(std::string_view name, const fs::path& file) {
    // Only checked here, not claimed yet: if the file turns out to be unreadable, the name stays
    // free for a later add.
    if (!platform::check_relative_path(name) || written(name)) return {};
    // Non-blocking: a FIFO put in place of the file must not stall the export.
    auto in = platform::open_file(file, platform::OpenMode::read, {.non_blocking = true});
    if (!in) return {};
    auto info = platform::file_info(in->get());
    if (!info || info->kind != platform::FileKind::regular) return {};
    const std::uint64_t size = info->size;
    // The result can be ignored, because the path and the name's absence were both checked above.
    claim(name);

    archive* a = zip_.get();
    auto entry = entry_for(name, size, stamp_);
    if (!entry) return std::unexpected(zip_error("out of memory"));
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
        return std::unexpected(zip_error(archive_text(a)));
    // Exactly the measured length: a file that grows meanwhile is cut there, so the entry
    // matches its header.
    std::vector<char> buffer(kChunk);
    // Counts down by what was really read, as a read may return less than asked. With full reads,
    // 300000 bytes take 262144 and then 37856; an empty file never enters the loop.
    std::uint64_t left = size;
    while (left > 0) {
        // A chunk is deflated in milliseconds, so a stop ends even a large file at once.
        if (stop_.stop_requested()) return std::unexpected(CoreError::cancelled());
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const auto got = platform::read_some(in->get(), buffer.data(), want);
        if (!got) return std::unexpected(write_error(got.error().message()));
        // End of file with bytes still owed: the header has already promised the full size, so the
        // entry cannot be completed.
        if (*got == 0)
            return std::unexpected(
                write_error(fmt::format("{} became shorter while it was read", name)));
        if (archive_write_data(a, buffer.data(), *got) < 0)
            return std::unexpected(write_error(archive_text(a)));
        left -= *got;
    }
    if (archive_write_finish_entry(a) != ARCHIVE_OK)
        return std::unexpected(write_error(archive_text(a)));
    return {};
}

// The order matters: closing the archive still writes the zip's central directory through the
// descriptor, the sync must come after those bytes, and the descriptor is closed last.
CoreResult<void> PackZip::finish() {
    archive* a = zip_.get();
    if (archive_write_close(a) != ARCHIVE_OK) return std::unexpected(zip_error(archive_text(a)));
    // Frees the archive while its descriptor is still open.
    zip_.reset();
    if (auto synced = platform::sync(fd_.get()); !synced)
        return std::unexpected(CoreError::io(output_, synced.error()));
    // Closed by hand because the call hands back an error, which can then be reported as Io on the
    // output path.
    if (auto closed = platform::close_file(fd_); !closed)
        return std::unexpected(CoreError::io(output_, closed.error()));
    return {};
}

}  // namespace vexora
