#pragma once
// The checks every installer step makes before it trusts a path or a file on disk.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "json/hex_bytes.hpp"
#include "mossbell/moj/error.hpp"

namespace mossbell {

// A path taken from a document is relative and stays inside the folder it is joined to: no
// root, no "..", and each '/'-separated component a plain name (platform::check_relative_path).
// Anything else is Internal { error: "path is not relative or contains unsafe components",
// origin: the path }.
std::expected<void, BaseError> check_relative_path(const std::filesystem::path& path);
std::expected<void, BaseError> check_relative_path_str(std::string_view path);
// That failure, for a path refused by another check (a name that must be one component).
BaseError unsafe_path_error(std::string_view path);

// True when the file exists with that length and SHA-1 (each only when given), false when it
// is missing or differs. Any other failure is Internal with the origin "check file: {path}".
std::expected<bool, BaseError> check_file(const std::filesystem::path& file,
                                          std::optional<std::uint32_t> size,
                                          const std::optional<json::Sha1>& sha1);

struct FileCheck {
    std::filesystem::path file;
    std::optional<std::uint32_t> size;
    std::optional<json::Sha1> sha1;
};

// check_file of each, in order, spread over a few threads: hashing what is already installed
// is most of a re-install's time. The first failure (by position) is the answer.
std::expected<std::vector<bool>, BaseError> check_files(const std::vector<FileCheck>& checks);

}  // namespace mossbell
