/*
 * Unpacks a .tar.gz through libarchive, one entry at a time, keeping the results below one folder.
 * Names are first resolved as text, then joined to the folder, and the parent is checked on disk
 * with links followed. The entry is then written according to its type. Unsuitable entries are
 * skipped and count as success, while read or write failures end the run. Since links can change
 * where other links lead, a last pass over the finished tree checks them again.
 */
#include "java/tar_unpack.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

std::string reader_text(archive* a) {
    // libarchive may have no message to give, and a string cannot be built from null.
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

std::string system_text(const fs::path& path, std::error_code error) {
    return platform::path_text(path) + ": " + error.message();
}

// The archive name as plain components, "." and inner ".." resolved; none for an absolute
// name or one that climbs above the top.
std::optional<std::vector<std::string>> relative_parts(std::string_view name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    // "a/./b/../c" becomes a, c, while "a/../../b" is refused at its second "..". A name such as
    // "./" gives an empty list, meaning the top folder itself.
    std::vector<std::string> parts;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        // Emptying the name after its last component ends the loop.
        name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
    return parts;
}

// The joined path below `top`, every part through the one checked join.
std::optional<fs::path> join_parts(const fs::path& top, const std::vector<std::string>& parts) {
    // Joined one component at a time, so that each passes the check; a single refusal rejects the
    // whole name.
    fs::path out = top;
    for (const std::string& part : parts) {
        auto next = platform::checked_join(out, part);
        if (!next) return std::nullopt;
        out = std::move(*next);
    }
    return out;
}

bool within(const fs::path& root, const fs::path& path) {
    // Pure text work by components, so both paths must already be resolved. For root /j/t,
    // /j/t/lib gives "lib" and passes, /j/t2 gives "../t2" and fails, and the root itself gives
    // "." and passes.
    const fs::path rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Where the path really leads once every link on the way is followed, compared with the real
// top folder: catches a chain of links that each looked harmless alone.
bool really_within(const fs::path& real_root, const fs::path& path) {
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, as happens before an entry's
    // folders are made. A path that cannot be resolved counts as outside.
    const fs::path real = fs::weakly_canonical(path, error);
    return !error && within(real_root, real);
}

// A link target read relative to the link's own folder stays below the top folder.
bool link_target_inside(const std::vector<std::string>& link_parts, std::string_view target) {
    if (target.empty() || target.front() == '/') return false;
    std::string joined;
    // The link's own name is left out, as a target is read from the folder holding the link. For
    // jdk/lib/a, "../../x" resolves to x and passes; "../../../x" climbs above the top and fails.
    for (std::size_t i = 0; i + 1 < link_parts.size(); ++i) joined += link_parts[i] + "/";
    joined += target;
    return relative_parts(joined).has_value();
}

// Clears the way for a new entry: a file or link of the same name is replaced, a folder is not.
std::expected<void, std::string> clear_name(const fs::path& out) {
    std::error_code error;
    // The link itself is examined, not what it points to, so a link to a folder is replaced like a
    // file.
    const auto status = fs::symlink_status(out, error);
    // If the status cannot be read the name is taken as free, and the caller's own create step
    // reports what is wrong. A folder in the way likewise makes that step fail.
    if (error || !fs::exists(status) || fs::is_directory(status)) return {};
    fs::remove(out, error);
    if (error) return std::unexpected(system_text(out, error));
    return {};
}

std::expected<void, std::string> write_file(archive* a, const fs::path& out, unsigned mode) {
    // Without this, truncating an existing file would also change every other name hard-linked to
    // it.
    if (auto cleared = clear_name(out); !cleared) return cleared;
    // Written owner-only at first so that a read-only mode does not stop the writing.
    auto fd = platform::open_file(out, platform::OpenMode::write_truncate,
                                  {.mode = 0600, .no_follow = true});
    if (!fd) return std::unexpected(system_text(out, fd.error()));
    char buffer[8192];
    while (true) {
        // Reads the data of the entry whose header was read last, so this must run before the next
        // header is requested. Zero marks the end of the data and a negative count a failure.
        const la_ssize_t got = archive_read_data(a, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) return std::unexpected(platform::path_text(out) + ": " + reader_text(a));
        if (auto put = platform::write_all(fd->get(),
                                           std::string_view(buffer, static_cast<std::size_t>(got)));
            !put)
            return std::unexpected(system_text(out, put.error()));
    }
    // The mask drops the set-user, set-group and sticky bits: 04755 becomes 0755.
    auto done = platform::set_permissions(fd->get(), mode & 0777);
    // Closed explicitly because a write error may surface only here; the first failure is the one
    // reported.
    if (done) done = platform::close_file(*fd);
    if (!done) return std::unexpected(system_text(out, done.error()));
    return {};
}

// Links that lead out once the whole tree is in place are removed.
void remove_escaping_links(const fs::path& folder, const fs::path& real_root) {
    // Gathered first and removed afterwards, so that the tree does not change under the iterator
    // and each link is judged with the others still in place.
    std::vector<fs::path> escaping;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code status_error;
        if (it->is_symlink(status_error) && !really_within(real_root, it->path())) {
            escaping.push_back(it->path());
        }
    }
    for (const fs::path& link : escaping) fs::remove(link, error);
}

// Writes single entries below one folder. The archive must stand at the entry being passed in,
// because file contents are read straight from it.
class Unpacker {
public:
    Unpacker(archive* a, const fs::path& folder, fs::path real_root)
        : a_(a), folder_(folder), real_root_(std::move(real_root)) {}

    std::expected<void, std::string> entry(archive_entry* entry) {
        const char* name = archive_entry_pathname(entry);
        if (name == nullptr) return {};
        auto parts = relative_parts(name);
        // An empty list is the top folder, which exists already.
        if (!parts || parts->empty()) return {};
        auto out = join_parts(folder_, *parts);
        // The parent is checked rather than the entry's own path, because a link already at that
        // name is replaced, not written through.
        if (!out || !really_within(real_root_, out->parent_path())) return {};

        // Comes before the type checks, since such an entry refers to a file unpacked earlier
        // instead of being a file to write out here.
        if (const char* hardlink = archive_entry_hardlink(entry)) return hard_link(*out, hardlink);
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            std::error_code error;
            // An existing folder is no error, so it may be listed twice or after its contents. The
            // entry's permission bits are not applied to it.
            fs::create_directories(*out, error);
            if (error) return std::unexpected(system_text(*out, error));
            return {};
        }
        if (type == AE_IFREG) {
            // An archive may hold a file without listing its folder first.
            if (auto made = make_parent(*out); !made) return made;
            return write_file(a_, *out, archive_entry_perm(entry));
        }
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            // Decided before the name is cleared, so a refused link leaves an earlier entry of
            // that name alone.
            if (target == nullptr || !link_target_inside(*parts, target)) return {};
            if (auto made = make_place(*out); !made) return made;
            std::error_code error;
            // The target is stored as the archive gives it and need not exist yet.
            fs::create_symlink(platform::path_from_text(target), *out, error);
            if (error) return std::unexpected(system_text(*out, error));
            return {};
        }
        return {};  // devices, pipes and sockets have no place in a runtime
    }

private:
    std::expected<void, std::string> make_parent(const fs::path& out) {
        std::error_code error;
        fs::create_directories(out.parent_path(), error);
        if (error) return std::unexpected(system_text(out.parent_path(), error));
        return {};
    }

    // The parent folder made and the name free for a link.
    std::expected<void, std::string> make_place(const fs::path& out) {
        if (auto made = make_parent(out); !made) return made;
        return clear_name(out);
    }

    std::expected<void, std::string> hard_link(const fs::path& out, std::string_view target_name) {
        // Read from the top of the archive, unlike a symbolic link's target: "jdk/b" means jdk/b
        // below the folder, wherever the new link sits.
        const auto target_parts = relative_parts(target_name);
        if (!target_parts || target_parts->empty()) return {};
        const auto target = join_parts(folder_, *target_parts);
        std::error_code error;
        // The target must already be unpacked and be a regular file itself, not a link to one. Its
        // full path is resolved too, as a folder on the way may be a link.
        if (!target || !fs::is_regular_file(fs::symlink_status(*target, error)) ||
            !really_within(real_root_, *target)) {
            return {};
        }
        if (auto made = make_place(out); !made) return made;
        fs::create_hard_link(*target, out, error);
        if (error) return std::unexpected(system_text(out, error));
        return {};
    }

    archive* a_;
    // A reference, so the caller's path must outlive the unpacker.
    const fs::path& folder_;
    fs::path real_root_;
};

}  // namespace

std::expected<void, std::string> unpack_tar_gz(const fs::path& archive_file,
                                               const fs::path& folder) {
    std::error_code error;
    // The checks compare resolved paths, so the root has to be resolved as well; otherwise a
    // folder reached through a link would seem to contain nothing. This is also where a missing
    // folder fails.
    fs::path real_root = fs::canonical(folder, error);
    if (error) return std::unexpected(system_text(folder, error));

    Reader reader(archive_read_new(), &archive_read_free);
    if (!reader) return std::unexpected(std::string("cannot set up the archive reader"));
    archive* a = reader.get();
    // Just gzip and tar are enabled, so an archive in another format is rejected.
    archive_read_support_filter_gzip(a);
    archive_read_support_format_tar(a);
    constexpr std::size_t kBlock = 256 * 1024;
    if (archive_read_open_filename(a, platform::path_text(archive_file).c_str(), kBlock) !=
        ARCHIVE_OK) {
        return std::unexpected("invalid .tar.gz archive: " + reader_text(a));
    }
    Unpacker unpacker(a, folder, real_root);
    while (true) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) break;
        // libarchive's failure codes lie below ARCHIVE_WARN, so an entry that merely draws a
        // warning is still unpacked.
        if (status < ARCHIVE_WARN)
            return std::unexpected("invalid .tar.gz archive: " + reader_text(a));
        if (auto written = unpacker.entry(entry); !written) return written;
    }
    // Has to wait for the last entry. A link x/l to "s/../k" reads as x/k, but once x/s is a link
    // to "..", it leads to a k beside the top folder.
    remove_escaping_links(folder, real_root);
    return {};
}

}  // namespace java
