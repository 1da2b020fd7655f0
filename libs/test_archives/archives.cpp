/*
 * Builds zip and gzip bytes in memory and reads a zip's raw header fields back. zip hands each
 * entry to libarchive, whose output reaches a string through the append callback; the map form
 * turns its pairs into entries for the span form. zip_headers works without libarchive: it finds
 * the end record, walks the central directory from there and follows each entry to its local
 * header.
 */
#include "test_archives/archives.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace test_kit {
namespace {

// The string passed to archive_write_open2 arrives here as `out`. libarchive takes the returned
// count as bytes consumed, so it must be the whole length.
la_ssize_t append(archive*, void* out, const void* buffer, size_t length) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

}  // namespace

std::string zip(std::span<const ZipEntry> entries) {
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(),
                                                              archive_write_free);
    std::string out;
    // No padding of the last block: the archive ends where its last record does.
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        archive_write_open2(a.get(), &out, nullptr, append, nullptr, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("cannot start a zip");
    for (const ZipEntry& e : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        const bool link = !e.link.empty();
        const bool plain = !e.folder && !link;
        archive_entry_set_filetype(entry.get(), e.folder ? AE_IFDIR : link ? AE_IFLNK : AE_IFREG);
        archive_entry_set_perm(entry.get(), e.folder ? 0755 : link ? 0777 : 0644);
        if (link) archive_entry_set_symlink(entry.get(), e.link.c_str());
        // Folders and links carry no data of their own: a link's target is set on the entry
        // itself, so the size is 0 and archive_write_data is skipped.
        archive_entry_set_size(entry.get(), plain ? static_cast<la_int64_t>(e.bytes.size()) : 0);
        const bool ok = archive_write_header(a.get(), entry.get()) == ARCHIVE_OK &&
                        (!plain || e.bytes.empty() ||
                         archive_write_data(a.get(), e.bytes.data(), e.bytes.size()) ==
                             static_cast<la_ssize_t>(e.bytes.size()));
        if (!ok) {
            const char* why = archive_error_string(a.get());
            throw std::runtime_error("cannot write the zip entry " + e.name + ": " +
                                     (why ? why : "unknown error"));
        }
    }
    // Closing writes the central directory, so `out` is a whole zip only after this.
    if (archive_write_close(a.get()) != ARCHIVE_OK) throw std::runtime_error("cannot finish a zip");
    return out;
}

std::string zip(const std::map<std::string, std::string>& files) {
    std::vector<ZipEntry> entries;
    entries.reserve(files.size());
    for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
    return zip(entries);
}

std::string gzip(std::string_view raw) {
    z_stream z{};
    // 16 added to the window bits selects a gzip wrapper instead of a zlib one.
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    // Room for the worst case, so that one Z_FINISH call can take all input; the string is then
    // cut to the bytes produced.
    std::string out(deflateBound(&z, raw.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Freed before the result is checked, so the throw below leaks no zlib state.
    deflateEnd(&z);
    if (done != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    return out;
}

namespace {

// Bytes go through unsigned char, or 0x80 and above could turn negative and spoil the upper bits.
unsigned le16(const std::string& b, std::size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("zip cut short");
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// The bytes 50 4b 01 02 give 0x4b50 and 0x0201, together 0x02014b50.
unsigned le32(const std::string& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

}  // namespace

std::vector<ZipHeader> zip_headers(const std::string& zip) {
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) throw std::runtime_error("no end record");
    const std::size_t count = le16(zip, end + 10);
    std::size_t at = le32(zip, end + 16);
    std::vector<ZipHeader> out;
    for (std::size_t i = 0; i < count; ++i) {
        if (le32(zip, at) != 0x02014b50) throw std::runtime_error("bad central header");
        const std::size_t name_len = le16(zip, at + 28);
        const std::size_t extra_len = le16(zip, at + 30);
        const std::size_t local = le32(zip, at + 42);
        if (le32(zip, local) != 0x04034b50) throw std::runtime_error("bad local header");
        ZipHeader h;
        h.name = zip.substr(at + 46, name_len);
        h.flags = le16(zip, at + 8);
        h.method = le16(zip, at + 10);
        h.dos_time = le16(zip, at + 12);
        h.dos_date = le16(zip, at + 14);
        // 0x81a40000 gives 0x81a4, which is 0100644: a regular file with mode 0644.
        h.unix_mode = le32(zip, at + 38) >> 16;
        h.local_flags = le16(zip, local + 6);
        // An extra record is an id, a length and that many bytes: with length 5 the next one
        // starts 9 bytes on. Fewer than 4 bytes left end the walk.
        for (std::size_t x = at + 46 + name_len; x + 4 <= at + 46 + name_len + extra_len;
             x += 4 + le16(zip, x + 2))
            h.extra_ids.push_back(le16(zip, x));
        out.push_back(std::move(h));
        // The fixed 46 bytes are followed by name, extra field and comment, whose length is read
        // before `at` moves.
        at += 46 + name_len + extra_len + le16(zip, at + 32);
    }
    return out;
}

}  // namespace test_kit
