#pragma once
// A Forge-family installer jar, opened once on the file its download handed back, and the
// copying of its entries to files. Entry names are only looked up, never used as paths: every
// destination is built by the caller.

#include <cstdio>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "mossbell/forge/forge_error.hpp"

namespace mossbell {

class InstallerJar {
public:
    // Lists the archive read from `file`, which stays open and is read again from its start
    // for every entry; the path is never reopened. A file that is not a readable zip archive
    // is the base internal error with the archive's message, origin the path.
    static std::expected<InstallerJar, ForgeError> open(std::shared_ptr<std::FILE> file,
                                                        std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool contains(std::string_view entry) const { return names_.contains(entry); }

    // The whole entry, a document (the install profile, a version JSON): at most
    // platform::kDefaultBodyLimit bytes, the bound of every document read into memory. Absent:
    // InstallerFileNotFound { entry }. A read failure, or an entry past the bound ("the entry
    // exceeds the limit of {} bytes", found as it inflates): the base internal error with the
    // origin "entry: {entry}, from: {jar path}".
    std::expected<std::string, ForgeError> read(std::string_view entry) const;

    // Streams the entry in chunks of at most 8 KiB to `sink`, which answers false to stop.
    // Absent: InstallerFileNotFound; a read failure: the base internal error with the origin
    // "extract: {entry}, from: {jar path}".
    std::expected<void, ForgeError> stream(std::string_view entry,
                                           const std::function<bool(std::string_view)>& sink) const;

private:
    InstallerJar(std::shared_ptr<std::FILE> file, std::filesystem::path path)
        : file_(std::move(file)), path_(std::move(path)) {}

    std::expected<void, ForgeError> stream_entry(std::string_view entry,
                                                 const std::function<bool(std::string_view)>& sink,
                                                 std::string_view verb) const;

    std::shared_ptr<std::FILE> file_;
    std::filesystem::path path_;
    std::set<std::string, std::less<>> names_;
};

// Copies one entry to `destination`: the parent folders
// are made (failure: the base internal error, origin the folder), the bytes go to a file
// beside the destination that then replaces it, so that a cut-short copy never stands under
// the destination's name (failure to create or place it: origin the destination), and a read
// or write failure is the base internal error "extract: {entry}, from: {jar path}".
std::expected<void, ForgeError> extract_installer_entry(const InstallerJar& jar,
                                                        std::string_view entry,
                                                        const std::filesystem::path& destination);

}  // namespace mossbell
