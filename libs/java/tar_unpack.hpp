#pragma once
// Unpacking a downloaded .tar.gz file into a folder without letting any entry reach outside it.

#include <expected>
#include <filesystem>
#include <string>

namespace java {

// Writes the archive's folders, files (with their permission bits), symbolic links and hard
// links below `folder`, which must exist. Entries that are absolute or climb out with "..",
// links whose target lies outside, and entries of other types are skipped; so is anything that
// would be written through a link. Fails with the reader's or the file system's text and the
// path concerned. The archive is read from disk a block at a time.
std::expected<void, std::string> unpack_tar_gz(const std::filesystem::path& archive,
                                               const std::filesystem::path& folder);

}  // namespace java
