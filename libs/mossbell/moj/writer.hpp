#pragma once
// Writes a game version's JSON as the game version library writes its own files: compact, keys
// in declaration order, absent top-level values and empty collections left out.

#include <expected>
#include <filesystem>
#include <string>

#include "json/error.hpp"
#include "mossbell/moj/error.hpp"
#include "mossbell/moj_records/version.hpp"

namespace mossbell {

// A failed write and the way from the document's root to where it failed.
struct JsonWriteError {
    std::string message;
    json::JsonPath path;
    // "libraries[0].downloads.artifact: path contains invalid UTF-8 characters"
    std::string to_string() const;
};

template <>
struct ErrorRender<JsonWriteError> {
    static std::string text(const JsonWriteError& e) { return e.to_string(); }
    // Json("libraries[0].downloads.artifact: path contains invalid UTF-8 characters")
    static std::string debug(const JsonWriteError& e);
};

// The bytes write_version_metadata puts in the file. Fails only on a library path that is not
// valid UTF-8.
std::expected<std::string, JsonWriteError> version_metadata_json(const VersionMetadata& metadata);

// Creates the file's folder chain, then streams the document through an 8 KiB buffer into a
// temporary file beside `file` and moves it over `file`, so that a failed write never leaves a
// cut-short version file. Every failure is BaseError::Internal: the I/O error with the folder's
// path when the folder cannot be made, the I/O error with the file's path when the file cannot
// be created or put in place, a JsonWriteError with the file's path when writing fails.
std::expected<void, BaseError> write_version_metadata(const std::filesystem::path& file,
                                                      const VersionMetadata& metadata);

}  // namespace mossbell
