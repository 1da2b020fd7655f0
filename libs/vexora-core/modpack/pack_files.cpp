/*
 * Stores picked pack contents and unpacks zipped packs, each call in its own folder named after
 * the clock. Stored contents go out in one write, while zip entries are streamed one at a time
 * through a small file owner that closes its handle on every way out. The unpacking visits the
 * archive once, writes regular files as it meets them, and remembers the best pack.toml along the
 * way, so the address it answers with is known only after the whole visit. Errors from the archive
 * reader are relabelled by comparing their text, which ties this code to the reader's wording.
 */
#include "vexora-core/modpack/pack_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// This text and the next are matched against the start of the archive reader's messages. If the
// wording there changes, the prefix stays in the reported text, and header failures lose their
// "zip entry: " label.
constexpr std::string_view kOpenPrefix = "open modpack archive: ";
constexpr std::string_view kHeaderPrefix = "read archive entry: ";

// N of the folder names: nanoseconds since the epoch, 0 before it. Taken once per call.
std::string stamp() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return std::to_string(ns < 0 ? 0 : ns);
}

fs::path imported_folder(const fs::path& data_dir, std::string_view prefix, const std::string& n) {
    return vexora::imported_dir(data_dir) / platform::path_from_text(std::string(prefix) + n);
}

// Both characters separate on every platform, so a name made on Windows splits the same way on
// Linux.
bool is_separator(char c) { return c == '/' || c == '\\'; }

// ASCII letters only: "C:" and "c:x" match, "1:" does not. The size is tested first because
// text[1] is read next.
bool is_drive(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// Creates or empties `file` and writes `bytes`; the system's reason on failure. A name holding
// NUL is refused here: the system would cut it there and create another file.
std::expected<void, std::error_code> write_whole(const fs::path& file, std::string_view bytes) {
    if (platform::path_text(file).find('\0') != std::string::npos)
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    std::FILE* out = std::fopen(platform::path_text(file).c_str(), "wb");
    if (out == nullptr) return std::unexpected(std::error_code(errno, std::generic_category()));
    // Empty contents skip fwrite, as an empty view may carry a null pointer; the file is still
    // created.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved before fclose, which may overwrite errno.
    const int write_errno = errno;
    // Closing flushes the buffer, so a full disk may show up only here. It also comes before both
    // error returns, so neither leaks the handle.
    const bool closed = std::fclose(out) == 0;
    if (!written) return std::unexpected(std::error_code(write_errno, std::generic_category()));
    if (!closed) return std::unexpected(std::error_code(errno, std::generic_category()));
    return {};
}

// An entry written to `file` (created or emptied) as it streams: the file is opened at the
// first piece, or at the end for an empty entry, so that an entry that cannot be read at all
// leaves none. A name holding NUL is refused, as write_whole refuses it.
class StreamedFile {
public:
    explicit StreamedFile(fs::path file) : file_(std::move(file)) {}
    // Not copyable: two owners would close the same handle twice.
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    // Covers the paths that never reach a successful finish(), such as a damaged entry. The handle
    // is closed, but what was written so far stays on disk.
    ~StreamedFile() {
        if (out_ != nullptr) std::fclose(out_);
    }

    // False once writing failed; the reason waits for finish().
    bool write(std::string_view piece) {
        if (!open()) return false;
        if (std::fwrite(piece.data(), 1, piece.size(), out_) == piece.size()) return true;
        failure_ = std::error_code(errno, std::generic_category());
        return false;
    }
    std::expected<void, std::error_code> finish() {
        // The order matters: an earlier failure skips the rest, open() creates the file of an
        // entry that delivered no piece, and out_ is cleared before the close so that the
        // destructor cannot close it again. Call this once per file, since after a success another
        // call would reopen the file and empty it.
        if (!failure_ && open() && std::fclose(std::exchange(out_, nullptr)) != 0)
            failure_ = std::error_code(errno, std::generic_category());
        if (failure_) return std::unexpected(*failure_);
        return {};
    }

private:
    // Answers true while a handle is held. A recorded failure is not retried, so a refused name or
    // a failed fopen keeps its first reason.
    bool open() {
        if (out_ != nullptr) return true;
        if (failure_) return false;
        if (platform::path_text(file_).find('\0') != std::string::npos) {
            failure_ = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        out_ = std::fopen(platform::path_text(file_).c_str(), "wb");
        if (out_ == nullptr) failure_ = std::error_code(errno, std::generic_category());
        return out_ != nullptr;
    }

    fs::path file_;
    // Null before the first open and again after finish() has closed it.
    std::FILE* out_ = nullptr;
    std::optional<std::error_code> failure_;
};

std::string without_prefix(std::string_view text, std::string_view prefix) {
    if (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return std::string(text);
}

// The reader's failures that mean the entry cannot be opened at all rather than damaged data.
bool unopenable(std::string_view why) {
    // "ncrypt" matches "Encrypted" and "encrypted" alike, without depending on the case of the
    // first letter.
    return why.find("Unsupported") != std::string_view::npos ||
           why.find("unsupported") != std::string_view::npos ||
           why.find("ncrypt") != std::string_view::npos;
}

}  // namespace

// Splits the name into views and keeps the last one. "C:\packs\my.zip" gives "C:", "packs",
// "my.zip" and answers "my.zip"; "C:my.zip" is a single part, loses its drive and answers "my.zip"
// too.
std::string temp_pack_name(std::string_view filename) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // With "<=" an empty name still makes one pass, and a trailing separator makes one more; both
    // yield an empty part, which is dropped.
    while (start <= filename.size()) {
        std::size_t end = start;
        while (end < filename.size() && !is_separator(filename[end])) ++end;
        const std::string_view part = filename.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    std::string_view last = parts.empty() ? std::string_view() : parts.back();
    // A drive stands before the first component only ("C:", "C:name").
    if (parts.size() == 1 && is_drive(last) && !is_separator(filename.front()))
        last.remove_prefix(2);
    // ".." is kept as a part above so that it is caught here: "x/.." becomes "pack.zip", not "x",
    // and the name can never point at the parent folder.
    if (last.empty() || last == "..") return "pack.zip";
    std::string name = replace_char_pair(last, '/', '\\', '_');
    if (is_blank(name)) return "pack.zip";
    return name;
}

CoreResult<std::string> write_temp_pack(const fs::path& data_dir, std::string_view filename,
                                        std::span<const std::uint8_t> bytes) {
    const fs::path folder = imported_folder(data_dir, "drop-", stamp());
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return std::unexpected(CoreError::io(folder, code));
    const fs::path file = folder / platform::path_from_text(temp_pack_name(filename));
    // A view of the caller's bytes, not a copy.
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = write_whole(file, content); !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return platform::path_text(file);
}

CoreResult<std::string> extract_packwiz_pack(const fs::path& data_dir, const fs::path& zip) {
    // The zip is opened before any folder is made, so a missing file or an invalid archive leaves
    // nothing behind.
    auto bytes = PackBytes::open_file(zip);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    std::error_code code;
    // The result is a file address and needs an absolute path; when that cannot be worked out, the
    // data folder is used as given.
    fs::path root = fs::absolute(data_dir, code);
    if (code) root = data_dir;
    // Only a path so far: the folder appears with the first file written.
    const fs::path target = imported_folder(root, "pw-", stamp());
    auto archive = open_pack_archive(std::move(*bytes));
    if (!archive)
        return std::unexpected(CoreError::modpack(
            "not a valid zip: " + without_prefix(archive.error().text(), kOpenPrefix)));

    // The best pack.toml so far, as a path inside the archive with "/" separators; its depth is
    // the number of those separators.
    std::optional<std::string> chosen;
    std::size_t chosen_depth = 0;
    auto visited = visit_pack_entries(
        *archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
            // Tested before the entry's kind, so an encrypted folder or link ends the call as well
            // instead of being skipped.
            if (entry.encrypted)
                return std::unexpected(CoreError::modpack(
                    fmt::format("zip entry: {}: the entry is encrypted", entry.name)));
            // A trailing separator marks a folder even when the entry's kind says otherwise.
            // Folders are skipped because the parents of each file are made below.
            const std::string& name = entry.name;
            if (name.empty() || is_separator(name.back()) ||
                entry.kind == ArchiveEntry::Kind::Folder)
                return true;
            // Regular files only: a link could lead a later entry out of the folder.
            if (entry.kind != ArchiveEntry::Kind::File || !entry_stays_inside(name)) return true;
            // With "/" throughout, "mods\a.toml" lands in a "mods" folder on Linux too, and the
            // pack.toml test and depth count below need to know one separator only. Messages keep
            // the original name.
            std::string relative = name;
            for (char& c : relative)
                if (c == '\\') c = '/';
            const fs::path file = target / platform::path_from_text(relative);
            const fs::path parent = file.parent_path();
            fs::create_directories(parent, code);
            if (code) return std::unexpected(CoreError::io(parent, code));
            StreamedFile out(file);
            // A disk failure is held by `out` and comes back from finish(); an error answered by
            // the stream itself is handled first.
            auto streamed = read.stream([&](std::string_view piece) { return out.write(piece); });
            if (!streamed) {
                // An entry that cannot be opened is a Modpack error, while damaged data is
                // reported as Io on the target file.
                const std::string why =
                    without_prefix(streamed.error().text(), "read " + name + ": ");
                if (unopenable(why))
                    return std::unexpected(CoreError::modpack("zip entry: " + why));
                return std::unexpected(CoreError::io(file, why));
            }
            if (auto written = out.finish(); !written)
                return std::unexpected(CoreError::io(file, written.error()));
            // The slash in the suffix keeps names such as "my-pack.toml" from matching.
            if (relative == "pack.toml" || relative.ends_with("/pack.toml")) {
                const auto depth =
                    static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/'));
                // The strict comparison keeps the earlier of two equals: after "a/b/pack.toml"
                // (2), "x/pack.toml" (1) replaces it, and a later "y/pack.toml" (1) does not.
                if (!chosen || chosen_depth > depth) {
                    chosen = relative;
                    chosen_depth = depth;
                }
            }
            return true;
        });
    // Only header failures get the new label; errors returned by the callback above already have
    // their final form and pass through.
    if (!visited) {
        const CoreError& error = visited.error();
        if (error.is(CoreError::Kind::Modpack) && error.text().starts_with(kHeaderPrefix))
            return std::unexpected(
                CoreError::modpack("zip entry: " + without_prefix(error.text(), kHeaderPrefix)));
        return std::unexpected(error);
    }
    if (!chosen) return std::unexpected(CoreError::modpack("no pack.toml found in the zip"));
    std::string location = platform::path_text(target / platform::path_from_text(*chosen));
    for (char& c : location)
        if (c == '\\') c = '/';
    return (location.starts_with('/') ? "file://" : "file:///") + location;
}

}  // namespace vexora
