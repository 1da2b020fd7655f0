/*
 * Lists the entries of an installer jar once, then reads, streams or extracts single entries by
 * name. Opening walks every archive header to fill the name set; each later read starts a new
 * archive reader over the same open descriptor and walks the headers again until the name matches.
 * Reading into memory and extracting to a file both end in the same streaming loop, each with its
 * own sink. All readers move the one file offset, so calls on one jar, or on copies that share its
 * file, must not overlap.
 */
#include "mossbell/forge/installer_jar.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <system_error>
#include <utility>

#include "platform/file_io.hpp"
#include "platform/http_client.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBuffer = 8192;

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Copies the message, because libarchive owns the text and frees it with the reader.
std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

ForgeError io_failure(std::error_code ec, std::string origin) {
    return forge_base_error(internal_error_of(ec, std::move(origin)));
}

// A reader over the jar's descriptor from its first byte; the descriptor stays open after.
std::expected<Archive, std::string> open_archive(int fd) {
    Archive a(archive_read_new(), &archive_read_free);
    if (!a) return std::unexpected(std::string("out of memory"));
    archive_read_support_format_zip(a.get());
    // The offset is wherever the last reader left it; without the rewind a second reader would
    // start in the middle of the jar.
    if (auto moved = platform::seek_to(fd, 0); !moved)
        return std::unexpected(moved.error().message());
    if (archive_read_open_fd(a.get(), fd, kBuffer) != ARCHIVE_OK)
        return std::unexpected(archive_text(a.get()));
    return a;
}

// The plain getter gives null when the name cannot be put in the current locale's encoding, and
// the UTF-8 form is tried then. The result can still be null, and its text belongs to the entry,
// so it is used or copied before the next header is read.
const char* entry_name(archive_entry* entry) {
    const char* name = archive_entry_pathname(entry);
    return name != nullptr ? name : archive_entry_pathname_utf8(entry);
}

}  // namespace

std::expected<InstallerJar, ForgeError> InstallerJar::open(std::shared_ptr<std::FILE> file,
                                                           fs::path path) {
    auto fail = [&](std::string text) {
        return std::unexpected(
            forge_base_error(internal_error(std::move(text), platform::path_text(path))));
    };
    if (!file) return fail("the download handed back no open file");
    // The path is copied, not moved, because fail still reads it for the errors below.
    InstallerJar jar(std::move(file), path);
    auto a = open_archive(platform::descriptor_of(jar.file_.get()));
    if (!a) return fail(std::move(a).error());
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a->get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // libarchive's codes fall as severity grows, so a mere warning passes and its entry is
        // still listed.
        if (r < ARCHIVE_WARN) return fail(archive_text(a->get()));
        const char* name = entry_name(entry);
        // A name that occurs twice is kept once. An entry whose name cannot be read is left out
        // and so counts as absent.
        if (name != nullptr) jar.names_.emplace(name);
    }
    return jar;
}

std::expected<void, ForgeError> InstallerJar::stream_entry(
    std::string_view entry, const std::function<bool(std::string_view)>& sink,
    std::string_view verb) const {
    if (!contains(entry))
        return std::unexpected(ForgeError{ForgeError::InstallerFileNotFound{std::string(entry)}});
    auto fail = [&](std::string text) {
        return std::unexpected(forge_base_error(internal_error(
            std::move(text),
            fmt::format("{}: {}, from: {}", verb, entry, platform::path_text(path_)))));
    };
    auto a = open_archive(platform::descriptor_of(file_.get()));
    if (!a) return fail(std::move(a).error());
    for (;;) {
        archive_entry* header = nullptr;
        const int r = archive_read_next_header(a->get(), &header);
        // Listed when the jar was opened: the file changed under us.
        if (r == ARCHIVE_EOF) return fail("the entry is no longer in the archive");
        if (r < ARCHIVE_WARN) return fail(archive_text(a->get()));
        const char* name = entry_name(header);
        // Moving on to the next header skips the data of the entry left unread. Of two entries
        // with one name, the first is the one delivered.
        if (name == nullptr || entry != name) continue;
        char buffer[kBuffer];
        for (;;) {
            const la_ssize_t n = archive_read_data(a->get(), buffer, sizeof buffer);
            // Zero is the end of the entry; an empty entry ends here at once, without a call to
            // the sink.
            if (n == 0) return {};
            if (n < 0) return fail(archive_text(a->get()));
            // A stop asked for by the sink also counts as success, so a sink that stops on a
            // failure has to record it for its caller, as read and extract_installer_entry do.
            if (!sink(std::string_view(buffer, static_cast<std::size_t>(n)))) return {};
        }
    }
}

std::expected<void, ForgeError> InstallerJar::stream(
    std::string_view entry, const std::function<bool(std::string_view)>& sink) const {
    return stream_entry(entry, sink, "extract");
}

std::expected<std::string, ForgeError> InstallerJar::read(std::string_view entry) const {
    constexpr std::uint64_t kLimit = platform::kDefaultBodyLimit;
    std::string bytes;
    bool over = false;
    auto done = stream_entry(
        entry,
        [&](std::string_view chunk) {
            // bytes never grows past kLimit, so the subtraction cannot wrap. With 10 bytes of room
            // left, a chunk of 10 is appended and one of 11 ends the read.
            if (chunk.size() > kLimit - bytes.size()) {
                over = true;
                return false;
            }
            bytes.append(chunk);
            return true;
        },
        "entry");
    if (!done) return std::unexpected(std::move(done).error());
    if (over)
        return std::unexpected(forge_base_error(
            internal_error(fmt::format("the entry exceeds the limit of {} bytes", kLimit),
                           fmt::format("entry: {}, from: {}", entry, platform::path_text(path_)))));
    return bytes;
}

std::expected<void, ForgeError> extract_installer_entry(const InstallerJar& jar,
                                                        std::string_view entry,
                                                        const fs::path& destination) {
    // Asked before any folder is made, so a missing entry leaves nothing on disk.
    if (!jar.contains(entry))
        return std::unexpected(ForgeError{ForgeError::InstallerFileNotFound{std::string(entry)}});
    const fs::path parent = destination.parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return std::unexpected(io_failure(ec, platform::path_text(parent)));

    // Made exclusively, so never through a link planted at its name.
    auto staged = platform::StagedFile::create(destination);
    if (!staged)
        return std::unexpected(io_failure(staged.error(), platform::path_text(destination)));

    std::optional<std::error_code> write_error;
    auto copied = jar.stream(entry, [&](std::string_view chunk) {
        if (auto written = staged->write(chunk); !written) {
            write_error = written.error();
            return false;
        }
        return true;
    });
    // Both kinds of failure return before commit, so the destination is replaced only after the
    // last chunk was written.
    if (!copied) return std::unexpected(std::move(copied).error());
    if (write_error)
        return std::unexpected(io_failure(
            *write_error,
            fmt::format("extract: {}, from: {}", entry, platform::path_text(jar.path()))));
    if (auto moved = staged->commit(); !moved)
        return std::unexpected(io_failure(moved.error(), platform::path_text(destination)));
    return {};
}

}  // namespace mossbell
