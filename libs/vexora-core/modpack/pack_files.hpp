#pragma once
// Pack files the user picked or dropped: stored contents in the data folder, and zipped packwiz
// packs unpacked there. Each call writes only inside a time-named folder of its own under
// "imported"; nothing in the launcher removes these folders.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The name write_temp_pack stores contents under: the last component of `filename` ("/" and
// "\" both separate, a trailing one ignored), "pack.zip" when there is none ("", ".", "..", a
// root or a drive) or when it is blank; otherwise kept untrimmed.
std::string temp_pack_name(std::string_view filename);

// Writes `bytes` to imported/drop-N/<temp_pack_name> (N: nanoseconds since the epoch) and
// answers that file's path. Io on the folder, or on the file's path when it cannot be created
// or written (on Linux: a name holding NUL, which is never cut there).
CoreResult<std::string> write_temp_pack(const std::filesystem::path& data_dir,
                                        std::string_view filename,
                                        std::span<const std::uint8_t> bytes);

// Unpacks the zip at `zip` into imported/pw-N, folders made only as parents of written files,
// entries in central-directory order; folder entries, links, devices and names that would
// leave the folder (NUL, a root, a drive, a climbing "..") are never written. Answers
// "file://" + the absolute path of the shallowest pack.toml (the earlier one at equal depth),
// not percent-encoded. Io on `zip` as given; Modpack "not a valid zip: {}", "zip entry: {}";
// Io on a folder or target file; Modpack "no pack.toml found in the zip" after the rest was
// written. Nothing written is removed on failure.
CoreResult<std::string> extract_packwiz_pack(const std::filesystem::path& data_dir,
                                             const std::filesystem::path& zip);

}  // namespace vexora
