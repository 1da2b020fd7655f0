/*
 * Reads and writes cache entries as single files. Both functions take their path from one helper,
 * so a key refused for reading is refused for writing too: the read then gives nullopt and the
 * write returns before it touches the disk.
 */
#include "modplatform/client/answer_cache.hpp"

#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"

namespace modplatform {

namespace {

std::optional<std::filesystem::path> entry_path(const std::filesystem::path& dir,
                                                std::string_view key, std::string_view suffix) {
    // Checked before the suffix goes on: ".." with ".v2.json" would become "...v2.json", which
    // looks like an ordinary file name.
    if (!platform::is_plain_component(key)) return std::nullopt;
    return platform::checked_join(dir, std::string(key) + std::string(suffix));
}

}  // namespace

std::optional<std::string> read_cache_entry(const std::filesystem::path& dir, std::string_view key,
                                            std::string_view suffix) {
    auto path = entry_path(dir, key, suffix);
    if (!path) return std::nullopt;
    auto text = platform::read_file(*path);
    if (!text) return std::nullopt;
    return std::move(*text);
}

void write_cache_entry(const std::filesystem::path& dir, std::string_view key,
                       std::string_view suffix, std::string_view text) {
    auto path = entry_path(dir, key, suffix);
    if (!path) return;
    std::error_code ignored;
    // An error here is dropped because the replace below then has no folder to write into, and its
    // result is dropped as well.
    std::filesystem::create_directories(dir, ignored);
    platform::AtomicOptions options;
    options.durable = false;
    (void)platform::atomic_replace(*path, text, options);
}

}  // namespace modplatform
