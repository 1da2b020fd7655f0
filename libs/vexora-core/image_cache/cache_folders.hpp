#pragma once
// The rebuildable caches that cache_size counts and clear_cache empties, always these three and
// in this order: modrinth-cache and curseforge-cache in shared, image-cache in the data folder.

#include <array>
#include <cstdint>
#include <filesystem>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

std::array<std::filesystem::path, 3> cache_folders(const std::filesystem::path& data_dir);

// Bytes in the folder and below it; links are neither counted nor followed, and what cannot be
// listed or read counts 0.
std::uint64_t dir_size(const std::filesystem::path& folder);

std::uint64_t cache_total_size(const std::filesystem::path& data_dir);

// Removes the three folders in order; the first removal that fails ends it with Io for that
// folder. Answers the bytes left, normally 0.
CoreResult<std::uint64_t> clear_caches(const std::filesystem::path& data_dir);

}  // namespace vexora
