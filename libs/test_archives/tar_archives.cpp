/*
 * Packs a list of TarEntry values into .tar.gz bytes and supplies ready-made contents for them.
 * The small makers fill an entry per type, jre_entries puts several together into a Java folder,
 * and make_tar_gz passes entries to libarchive in list order, collecting the compressed output in
 * a string through append.
 */
#include "test_archives/tar_archives.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace test_kit {
namespace {

la_ssize_t append(archive*, void* out, const void* data, size_t size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

}  // namespace

TarEntry tar_file(std::string name, std::string content, int mode) {
    return {TarEntry::Type::File, std::move(name), std::move(content), mode};
}
TarEntry tar_folder(std::string name) {
    return {TarEntry::Type::Folder, std::move(name), {}, 0755};
}
TarEntry tar_symlink(std::string name, std::string target) {
    return {TarEntry::Type::Symlink, std::move(name), std::move(target), 0777};
}
// The target goes into `content`, and nothing here checks that an earlier entry holds it.
TarEntry tar_hardlink(std::string name, std::string target) {
    return {TarEntry::Type::Hardlink, std::move(name), std::move(target), 0644};
}

std::string make_tar_gz(const std::vector<TarEntry>& entries) {
    // Declared before the writer and so destroyed after it, since freeing an open writer may still
    // flush through append into this string.
    std::string out;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(),
                                                                   &archive_write_free);
    archive* a = writer.get();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    // Without this libarchive pads the last block with zeros after the gzip stream.
    archive_write_set_bytes_in_last_block(a, 1);
    if (archive_write_open(a, &out, nullptr, append, nullptr) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(a));
    }
    for (const TarEntry& e : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            &archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        archive_entry_set_perm(entry.get(), static_cast<mode_t>(e.mode));
        switch (e.type) {
            case TarEntry::Type::File:
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.content.size()));
                break;
            case TarEntry::Type::Folder:
                archive_entry_set_filetype(entry.get(), AE_IFDIR);
                break;
            case TarEntry::Type::Symlink:
                archive_entry_set_filetype(entry.get(), AE_IFLNK);
                archive_entry_set_symlink(entry.get(), e.content.c_str());
                break;
            case TarEntry::Type::Hardlink:
                // The type stays a regular file; the hardlink field makes it a link, and no size
                // is set as no bytes follow.
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                archive_entry_set_hardlink(entry.get(), e.content.c_str());
                break;
        }
        if (archive_write_header(a, entry.get()) != ARCHIVE_OK) {
            throw std::runtime_error(archive_error_string(a));
        }
        if (e.type == TarEntry::Type::File && !e.content.empty()) {
            archive_write_data(a, e.content.data(), e.content.size());
        }
    }
    // Closing writes the tar end blocks and the gzip trailer; until then `out` is incomplete.
    archive_write_close(a);
    return out;
}

std::string incompressible(std::size_t size) {
    std::string out(size, '\0');
    // A fixed, non-zero start: the same size gives the same bytes, and a zero state would stay
    // zero through every shift and xor.
    std::uint64_t x = 0x9e3779b97f4a7c15u;
    for (std::size_t i = 0; i < size; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The last copy is cut to fit: size 20 takes 8, 8 and 4 bytes.
        std::memcpy(out.data() + i, &x, std::min<std::size_t>(8, size - i));
    }
    return out;
}

std::vector<TarEntry> jre_entries(const std::string& top, const std::string& version,
                                  const std::string& body) {
    // The default text goes to standard error. `version` sits inside single quotes in the script,
    // so it must not contain one.
    const std::string script =
        body.empty() ? "echo 'openjdk version \"" + version + "\" 2024-10-15' >&2\n" : body;
    return {
        tar_folder(top + "/"),
        tar_folder(top + "/bin/"),
        tar_file(top + "/bin/java", "#!/bin/sh\n" + script, 0755),
        tar_file(top + "/release", "JAVA_VERSION=\"" + version + "\"\n"),
    };
}

}  // namespace test_kit
