#include "vexora-core/modpack/pack_archive.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <locale.h>

#include <array>
#include <optional>

#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

using ReaderPtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// libarchive converts entry names to the calling thread's locale; a UTF-8 one for the time of
// a read gives UTF-8 names whatever the process locale is.
class Utf8Names {
public:
    Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        if (utf8_) previous_ = uselocale(utf8_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;
    ~Utf8Names() {
        if (!utf8_) return;
        uselocale(previous_);
        freelocale(utf8_);
    }

private:
    locale_t utf8_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown archive error";
}

// A zip reader over the bytes, through the central directory; names without the UTF-8 flag
// are read as code page 437 so that nothing depends on the process locale.
std::expected<ReaderPtr, std::string> open_reader(const std::string& bytes) {
    ReaderPtr a(archive_read_new(), archive_read_free);
    if (!a) return std::unexpected(std::string("out of memory"));
    if (archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK ||
        archive_read_set_format_option(a.get(), "zip", "hdrcharset", "CP437") < ARCHIVE_WARN ||
        archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return std::unexpected(archive_text(a.get()));
    return a;
}

// A zip of no entries is its end record alone, which libarchive does not open; it is a valid
// archive all the same.
bool is_empty_zip(std::string_view bytes) {
    if (bytes.size() < 22 || bytes.substr(0, 4) != std::string_view("PK\x05\x06", 4)) return false;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) +
               256 * static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1]));
    };
    return u16(8) == 0 && u16(10) == 0 && 22 + u16(20) == bytes.size();
}

std::string entry_name(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    const char* raw = archive_entry_pathname(entry);
    return raw ? utf8_lossy(raw) : std::string();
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

CoreResult<std::string> read_data(archive* a, const std::string& name) {
    std::string out;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
        if (n < 0)
            return std::unexpected(
                CoreError::modpack(fmt::format("read {}: {}", name, archive_text(a))));
        if (n == 0) return out;
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

bool valid_utf8(std::string_view text) { return utf8_lossy(text) == text; }

}  // namespace

CoreResult<PackArchive> open_pack_archive(std::string bytes) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    if (is_empty_zip(*shared)) return PackArchive(std::move(shared));
    const Utf8Names names;
    if (auto reader = open_reader(*shared); !reader)
        return std::unexpected(
            CoreError::modpack(fmt::format("open modpack archive: {}", reader.error())));
    return PackArchive(std::move(shared));
}

CoreResult<void> visit_pack_entries(const PackArchive& archive, const EntryVisitor& visit,
                                    bool skip_unreadable) {
    if (is_empty_zip(archive.bytes())) return {};
    const Utf8Names names;
    auto reader = open_reader(archive.bytes());
    if (!reader)
        return std::unexpected(
            CoreError::modpack(fmt::format("read archive entry: {}", reader.error())));
    ::archive* a = reader->get();
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) return {};
        if (status < ARCHIVE_WARN || entry == nullptr) {
            if (status != ARCHIVE_FATAL && skip_unreadable) continue;
            return std::unexpected(
                CoreError::modpack(fmt::format("read archive entry: {}", archive_text(a))));
        }
        ArchiveEntry info;
        info.name = entry_name(entry);
        info.kind = entry_kind(entry);
        info.encrypted = archive_entry_is_encrypted(entry) != 0;
        const EntryReader read = [a, &info] { return read_data(a, info.name); };
        auto more = visit(info, read);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) return {};
    }
}

CoreResult<std::string> read_archive_bytes(const PackArchive& archive, std::string_view name) {
    std::optional<std::string> found;
    auto visited = visit_pack_entries(
        archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
            if (entry.name != name) return true;
            auto bytes = read();
            if (!bytes) return std::unexpected(std::move(bytes.error()));
            found = std::move(*bytes);
            return false;
        });
    if (!visited) return std::unexpected(std::move(visited.error()));
    if (!found)
        return std::unexpected(CoreError::modpack(fmt::format("modpack is missing {}", name)));
    return std::move(*found);
}

CoreResult<std::string> read_archive_entry(const PackArchive& archive, std::string_view name) {
    auto bytes = read_archive_bytes(archive, name);
    if (bytes && !valid_utf8(*bytes))
        return std::unexpected(
            CoreError::modpack(fmt::format("read {}: stream did not contain valid UTF-8", name)));
    return bytes;
}

bool entry_stays_inside(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name.front() == '/' || name.front() == '\\' || drive) return false;
    int depth = 0;
    std::size_t start = 0;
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
