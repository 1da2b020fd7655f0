/*
 * Gives access to a zip pack held in memory or in an open file, through libarchive. Opening checks
 * the directory against a bound and opens a trial reader that is dropped again; each later walk
 * opens its own reader over the shared source, so walks start from the first entry and keep no
 * state between them. Reading one entry by name is such a walk that stops at the match. An archive
 * without entries is recognised by hand before libarchive is involved, both when opening and when
 * walking.
 */
#include "vexora-core/modpack/pack_archive.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/read_at.hpp"
#include "platform/utf8_locale.hpp"
#include "utf8/utf8_text.hpp"

namespace vexora {

// Whether `file` is set decides which half counts: with a file, `bytes` is unused; without one,
// `size` stays 0 and the length is that of `bytes`. Readers point into this object, so it has to
// outlive them.
struct PackBytes::Source {
    std::string bytes;                // in memory, when there is no file
    std::shared_ptr<std::FILE> file;  // read at its descriptor by position, never through stdio
    std::uint64_t size = 0;           // of the file
};

namespace {

constexpr std::size_t kPiece = 64 * 1024;

using ReaderPtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// libarchive returns null when it has recorded no message, and a std::string must not be built
// from null.
std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown archive error";
}

// Where a reader of a file stands. Positioned reads leave the descriptor's own offset alone, so
// that readers of the same file on several threads never move each other.
struct FileCursor {
    // Borrowed from the source's file; the cursor never closes it.
    int fd = -1;
    std::uint64_t size = 0;
    std::uint64_t at = 0;
    std::vector<char> buffer = std::vector<char>(kPiece);
};

// libarchive's read callback: 0 tells it the data has ended, -1 that the read failed. The piece
// stays in the cursor's buffer, which must remain untouched until the next call.
la_ssize_t read_file_piece(archive* a, void* data, const void** out) {
    auto* cursor = static_cast<FileCursor*>(data);
    // The inner min keeps the unsigned subtraction from wrapping when a seek went past the end.
    // With a size of 100000 and a position of 65536 this asks for 34464 bytes, and after that for
    // 0.
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(kPiece, cursor->size - std::min(cursor->at, cursor->size)));
    const auto n = platform::read_at(cursor->fd, cursor->buffer.data(), want, cursor->at);
    if (!n) {
        // Passed through "%s" so that a percent sign in the message is not taken for a format.
        archive_set_error(a, n.error().value(), "%s", n.error().message().c_str());
        return -1;
    }
    cursor->at += *n;
    *out = cursor->buffer.data();
    return static_cast<la_ssize_t>(*n);
}

la_int64_t seek_file(archive*, void* data, la_int64_t offset, int whence) {
    auto* cursor = static_cast<FileCursor*>(data);
    const la_int64_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? static_cast<la_int64_t>(cursor->at)
                                                 : static_cast<la_int64_t>(cursor->size);
    // Refuses a position before the start, which would turn into a huge unsigned number below.
    // With a size of 1000, offset -22 from the end gives 978. Positions past the end are allowed
    // and read as no data.
    if (offset < -base) return ARCHIVE_FATAL;
    cursor->at = static_cast<std::uint64_t>(base + offset);
    return static_cast<la_int64_t>(cursor->at);
}

// Stops at the end of the file and returns what was really skipped, which may be less than asked;
// a negative request skips nothing.
la_int64_t skip_file(archive*, void* data, la_int64_t request) {
    auto* cursor = static_cast<FileCursor*>(data);
    const std::uint64_t left = cursor->size - std::min(cursor->at, cursor->size);
    const std::uint64_t skipped =
        std::min(static_cast<std::uint64_t>(std::max<la_int64_t>(request, 0)), left);
    cursor->at += skipped;
    return static_cast<la_int64_t>(skipped);
}

// A reader and, for a file, the cursor it reads through (which outlives it).
struct Reader {
    // Held by pointer because libarchive keeps its address: moving a Reader leaves the cursor
    // where it is. Declared before `a`, so it is destroyed after it.
    std::unique_ptr<FileCursor> cursor;
    ReaderPtr a{nullptr, archive_read_free};
    ::archive* get() const { return a.get(); }
};

// A zip reader over the bytes, through the central directory; names without the UTF-8 flag
// are read as code page 437 so that nothing depends on the process locale.
std::expected<Reader, std::string> open_reader(const PackBytes::Source& source) {
    Reader reader;
    reader.a.reset(archive_read_new());
    archive* a = reader.get();
    if (!a) return std::unexpected(std::string("out of memory"));
    // The option may come back with a warning and still count as set; libarchive's codes fall as
    // severity grows, so only those below ARCHIVE_WARN are refused.
    if (archive_read_support_format_zip_seekable(a) != ARCHIVE_OK ||
        archive_read_set_format_option(a, "zip", "hdrcharset", "CP437") < ARCHIVE_WARN)
        return std::unexpected(archive_text(a));
    if (!source.file) {
        // libarchive reads these bytes in place, without a copy, so the source has to stay
        // unchanged while the reader lives.
        if (archive_read_open_memory(a, source.bytes.data(), source.bytes.size()) != ARCHIVE_OK)
            return std::unexpected(archive_text(a));
        return reader;
    }
    reader.cursor = std::make_unique<FileCursor>();
    reader.cursor->fd = platform::descriptor_of(source.file.get());
    reader.cursor->size = source.size;
    // The callbacks have to be in place before the open, which already reads through them; the
    // seekable zip reader needs the seek one to reach the directory at the end.
    if (archive_read_set_read_callback(a, read_file_piece) != ARCHIVE_OK ||
        archive_read_set_seek_callback(a, seek_file) != ARCHIVE_OK ||
        archive_read_set_skip_callback(a, skip_file) != ARCHIVE_OK ||
        archive_read_set_callback_data(a, reader.cursor.get()) != ARCHIVE_OK ||
        archive_read_open1(a) != ARCHIVE_OK)
        return std::unexpected(archive_text(a));
    return reader;
}

// A zip of no entries is its end record alone, which libarchive does not open; it is a valid
// archive all the same.
bool is_empty_zip(std::string_view bytes) {
    if (bytes.size() < 22 || bytes.substr(0, 4) != std::string_view("PK\x05\x06", 4)) return false;
    // Zip numbers are little-endian: the bytes 05 01 give 5 + 256 = 261. The casts keep bytes from
    // 0x80 up from turning negative where char is signed.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) +
               256 * static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1]));
    };
    // Both entry counts must be 0 and the comment must end exactly at the end of the data: with a
    // 5-byte comment the whole has to be 27 bytes long.
    return u16(8) == 0 && u16(10) == 0 && 22 + u16(20) == bytes.size();
}

// The same of a source; a file is read for it only when it is small enough to be one.
bool is_empty_zip(const PackBytes::Source& source) {
    if (!source.file) return is_empty_zip(source.bytes);
    // The comment length is a 16-bit number, so such an archive has at most 22 + 65535 = 65557
    // bytes, and no more than that is ever read here.
    if (source.size < 22 || source.size > 22 + 0xFFFF) return false;
    std::string bytes(static_cast<std::size_t>(source.size), '\0');
    const auto n = platform::read_at(platform::descriptor_of(source.file.get()), bytes.data(),
                                     bytes.size(), 0);
    // A failed or short read counts as "not empty", which leaves it to the normal opening to deal
    // with the file.
    return n && *n == bytes.size() && is_empty_zip(bytes);
}

// Prefers libarchive's UTF-8 form; when there is none, the raw name is made valid UTF-8 at the
// price of replaced bytes. Without any name the result is empty.
std::string entry_name(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    const char* raw = archive_entry_pathname(entry);
    return raw ? utf8::lossy(raw) : std::string();
}

ArchiveEntry::Kind entry_kind(archive_entry* entry) {
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
            return ArchiveEntry::Kind::File;
        case AE_IFDIR:
            return ArchiveEntry::Kind::Folder;
        case AE_IFLNK:
            return ArchiveEntry::Kind::Link;
        default:
            return ArchiveEntry::Kind::Other;
    }
}

CoreError read_failure(const std::string& name, std::string_view why) {
    return CoreError::modpack(fmt::format("read {}: {}", name, why));
}

std::uint64_t source_size(const PackBytes::Source& source) {
    return source.file ? source.size : source.bytes.size();
}

// The returned function refers to `source`, so it must not outlive it. It fills the whole span or
// reports false; there are no partial reads.
ReadAt read_at(const PackBytes::Source& source) {
    return [&source](std::uint64_t at, std::span<char> out) {
        if (!source.file) {
            // Written as a subtraction, after `at` is known to be in range, because `at +
            // out.size()` could overflow.
            if (at > source.bytes.size() || out.size() > source.bytes.size() - at) return false;
            std::copy_n(source.bytes.data() + at, out.size(), out.data());
            return true;
        }
        const auto n = platform::read_at(platform::descriptor_of(source.file.get()), out.data(),
                                         out.size(), at);
        return n && *n == out.size();
    };
}

}  // namespace

CoreResult<PackBytes> PackBytes::open_file(const std::filesystem::path& file) {
    const auto failed = [&](int code) {
        return std::unexpected(CoreError::io(file, std::error_code(code, std::generic_category())));
    };
    auto stream = platform::open_file_stream(file, platform::OpenMode::read);
    if (!stream) return std::unexpected(CoreError::io(file, stream.error().code));
    // From here on every return closes the file, unless the source has taken it over.
    std::shared_ptr<std::FILE> opened(*stream, &std::fclose);
    const auto info = platform::file_info(platform::descriptor_of(opened.get()));
    if (!info) return std::unexpected(CoreError::io(file, info.error()));
    // On some platforms a folder can be opened for reading and fails only at the first read, so it
    // is refused here with a clear error.
    if (info->kind == platform::FileKind::directory) return failed(EISDIR);
    auto source = std::make_shared<Source>();
    source->file = std::move(opened);
    // Taken once: readers treat this as the end of the file even if the file grows later.
    source->size = info->size;
    return PackBytes(std::move(source));
}

// Has no way to report an error: when the file's information cannot be read the size stays 0, and
// a null file gives a source of empty in-memory bytes.
PackBytes PackBytes::of_open_file(std::shared_ptr<std::FILE> file) {
    auto source = std::make_shared<Source>();
    if (file) {
        if (const auto info = platform::file_info(platform::descriptor_of(file.get())))
            source->size = info->size;
    }
    source->file = std::move(file);
    return PackBytes(std::move(source));
}

PackBytes PackBytes::in_memory(std::string bytes) {
    auto source = std::make_shared<Source>();
    source->bytes = std::move(bytes);
    return PackBytes(std::move(source));
}

CoreResult<PackArchive> open_pack_archive(PackBytes bytes, DirectoryBound bound) {
    const auto refused = [](std::string_view why) {
        return std::unexpected(CoreError::modpack(fmt::format("open modpack archive: {}", why)));
    };
    // Refers into `bytes`, which is why `bytes` is moved only in the return statements.
    const PackBytes::Source& source = bytes.source();
    // Comes first because the trial opening below would refuse an archive without entries.
    if (is_empty_zip(source)) return PackArchive(std::move(bytes), bound);
    // The directory is measured before libarchive is given the archive, so one past the bound is
    // turned down without being parsed by it.
    if (auto past = directory_past_bound(source_size(source), read_at(source), bound))
        return refused(*past);
    // libarchive converts entry names to the calling thread's locale; a UTF-8 one for the time
    // of a read gives UTF-8 names whatever the process locale is.
    const platform::ScopedUtf8Locale names;
    if (auto reader = open_reader(source); !reader) return refused(reader.error());
    return PackArchive(std::move(bytes), bound);
}

CoreResult<PackArchive> open_pack_archive(std::string bytes) {
    return open_pack_archive(PackBytes::in_memory(std::move(bytes)));
}

// Hands over the entry in pieces of up to kPiece bytes, each valid only during the call to the
// sink. A sink that returns false ends the stream as a success, so a caller that stops early must
// remember why. Reading uses the data up: a second call does not start again from the beginning.
CoreResult<void> EntryReader::stream(const std::function<bool(std::string_view)>& sink) const {
    std::vector<char> buffer(kPiece);
    for (;;) {
        const la_ssize_t n = archive_read_data(archive_, buffer.data(), buffer.size());
        if (n < 0) return std::unexpected(read_failure(name_, archive_text(archive_)));
        if (n == 0 || !sink(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return {};
    }
}

CoreResult<std::string> EntryReader::read(std::uint64_t limit) const {
    const auto too_large = [&] {
        return std::unexpected(
            read_failure(name_, fmt::format("the entry exceeds the limit of {} bytes", limit)));
    };
    // The declared size allows an early refusal and keeps the reservation below within the limit.
    // It is not relied on further, as it may be absent or wrong.
    if (size_ && *size_ > limit) return too_large();
    std::string out;
    if (size_) out.reserve(static_cast<std::size_t>(*size_));
    bool over = false;
    auto streamed = stream([&](std::string_view piece) {
        // `out` never grows past the limit, so the subtraction cannot wrap. With a limit of 100
        // and 60 bytes held, a piece of 50 exceeds the remaining 40 and stops the read.
        if (piece.size() > limit - out.size()) {
            over = true;
            return false;
        }
        out.append(piece);
        return true;
    });
    if (!streamed) return std::unexpected(std::move(streamed.error()));
    if (over) return too_large();
    return out;
}

// Calls the visitor for each entry in turn: true goes on, false ends the walk as a success, an
// error ends it with that error. The EntryReader works on the walk's current position, so it must
// not be kept after the visitor returns.
CoreResult<void> visit_pack_entries(const PackArchive& archive, const EntryVisitor& visit,
                                    bool skip_unreadable) {
    const PackBytes::Source& source = archive.bytes().source();
    if (is_empty_zip(source)) return {};
    const platform::ScopedUtf8Locale names;
    auto reader = open_reader(source);
    if (!reader)
        return std::unexpected(
            CoreError::modpack(fmt::format("read archive entry: {}", reader.error())));
    ::archive* a = reader->get();
    // The entries' own headers may give names other than the directory's.
    std::uint64_t name_bytes = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) return {};
        if (status < ARCHIVE_WARN || entry == nullptr) {
            // Only errors that libarchive can continue from are skipped; after a fatal one the
            // reader is of no further use, so the walk ends whatever the caller asked for.
            if (status != ARCHIVE_FATAL && skip_unreadable) continue;
            return std::unexpected(
                CoreError::modpack(fmt::format("read archive entry: {}", archive_text(a))));
        }
        ArchiveEntry info;
        info.name = entry_name(entry);
        name_bytes += info.name.size();
        // The sum runs over all entries of this walk, so many short names reach the bound just as
        // one long name does.
        if (name_bytes > archive.bound().bytes)
            return std::unexpected(CoreError::modpack(
                fmt::format("read archive entry: {}", names_past_bound(archive.bound()))));
        info.kind = entry_kind(entry);
        info.encrypted = archive_entry_is_encrypted(entry) != 0;
        // Stays empty when the archive gives no usable size; EntryReader::read then depends on
        // counting alone.
        std::optional<std::uint64_t> size;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0)
            size = static_cast<std::uint64_t>(archive_entry_size(entry));
        const EntryReader read(a, info.name, size);
        auto more = visit(info, read);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) return {};
    }
}

// The name must match exactly, and the first match ends the walk, so later entries of the same
// name are not looked at.
CoreResult<std::string> read_archive_bytes(const PackArchive& archive, std::string_view name) {
    // An optional, so that an entry with no content is told apart from one that is missing.
    std::optional<std::string> found;
    auto visited = visit_pack_entries(
        archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
            if (entry.name != name) return true;
            auto bytes = read.read();
            if (!bytes) return std::unexpected(std::move(bytes.error()));
            found = std::move(*bytes);
            return false;
        });
    // Tested before `found`: a failed read also leaves `found` empty and would otherwise be
    // reported as a missing entry.
    if (!visited) return std::unexpected(std::move(visited.error()));
    if (!found)
        return std::unexpected(CoreError::modpack(fmt::format("modpack is missing {}", name)));
    return std::move(*found);
}

// For entries used as text: adds a UTF-8 check to read_archive_bytes, whose errors pass through
// unchanged.
CoreResult<std::string> read_archive_entry(const PackArchive& archive, std::string_view name) {
    auto bytes = read_archive_bytes(archive, name);
    if (bytes && !utf8::is_well_formed(*bytes))
        return std::unexpected(
            CoreError::modpack(fmt::format("read {}: stream did not contain valid UTF-8", name)));
    return bytes;
}

// Follows the name part by part and counts how deep it is below the start. "a/../b" goes 1, 0, 1
// and is accepted; "a/../../b" reaches -1 and is refused, even though it goes down again
// afterwards. Both slashes separate parts on every platform.
bool entry_stays_inside(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    // A drive prefix is refused even without a slash after it, since "C:x" is not relative to the
    // folder it is joined to.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name.front() == '/' || name.front() == '\\' || drive) return false;
    int depth = 0;
    std::size_t start = 0;
    // `<=` lets the last part be handled: the start reaches size() after a trailing separator,
    // giving an empty part, and size() + 1 once the name is used up.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace vexora
