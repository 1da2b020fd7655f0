#include "vexora-core/git_hosts/share_content.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "json/writer.hpp"
#include "modplatform/client/hash_hex.hpp"
#include "platform/folder_listing.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace fs = std::filesystem;

bool is_share_meta_file(std::string_view path) {
    return path == "README.md" || path == "SHARE-LINK.txt" || path == "vexora.share.json" ||
           path.ends_with(".packwiz");
}

std::map<std::string, std::string> without_share_files(std::map<std::string, std::string> files) {
    std::erase_if(files, [](const auto& entry) { return is_share_meta_file(entry.first); });
    return files;
}

namespace {

// An optional "+", then one or more digits, within 64 bits.
std::optional<std::uint64_t> version_number(std::string_view part) {
    if (part.starts_with('+')) part.remove_prefix(1);
    if (part.empty() || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string bump_patch_version(std::string_view version) {
    std::uint64_t numbers[3] = {};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        if (start > version.size()) return "1.0.1";
        const std::size_t dot = version.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? version.size() : dot;
        const auto number = version_number(version.substr(start, end - start));
        if (!number) return "1.0.1";
        numbers[i] = *number;
        // Past the end: a fourth part is never needed, a missing second or third fails above.
        start = dot == std::string_view::npos ? version.size() + 1 : dot + 1;
    }
    // The largest patch number still grows by one, beyond what 64 bits hold.
    if (numbers[2] == std::numeric_limits<std::uint64_t>::max())
        return fmt::format("{}.{}.18446744073709551616", numbers[0], numbers[1]);
    return fmt::format("{}.{}.{}", numbers[0], numbers[1], numbers[2] + 1);
}

std::string share_pack_version(const std::optional<std::string>& published_version,
                               std::string_view config_version) {
    if (published_version && !is_blank(*published_version)) return *published_version;
    if (!is_blank(config_version)) return std::string(config_version);
    return "1.0.0";
}

std::string share_pack_version(const PackShare& share, std::string_view config_version) {
    return share_pack_version(share.published_version, config_version);
}

namespace {

void optional_text(json::Writer& w, std::string_view key, const std::optional<std::string>& value) {
    w.key(key);
    if (value)
        w.string(*value);
    else
        w.null();
}

void optional_number(json::Writer& w, std::string_view key,
                     const std::optional<std::uint32_t>& value) {
    w.key(key);
    if (value)
        w.integer(*value);
    else
        w.null();
}

// The members in their fixed order, absent ones as null: the signature depends on this layout.
std::optional<std::string> compact_params(const SharePackParams& params) {
    std::string text;
    json::Writer w(text, json::Layout::Compact);
    w.begin_object();
    optional_text(w, "author", params.author);
    optional_text(w, "description", params.description);
    optional_number(w, "min_memory_mb", params.min_memory_mb);
    optional_number(w, "max_memory_mb", params.max_memory_mb);
    w.key("jvm_args");
    w.begin_array();
    for (const std::string& arg : params.jvm_args) w.string(arg);
    w.end_array();
    optional_text(w, "news_url", params.news_url);
    optional_text(w, "playercount_url", params.playercount_url);
    w.key("news");
    if (params.news) {
        w.begin_object();
        w.key("title");
        w.string(params.news->title);
        w.key("body");
        w.string(params.news->body);
        w.end_object();
    } else {
        w.null();
    }
    w.end_object();
    if (w.finish()) return std::nullopt;
    return text;
}

}  // namespace

std::string share_content_fingerprint(const std::vector<ShareFile>& files,
                                      const SharePackParams& params) {
    std::vector<std::pair<std::string_view, std::string>> pairs;
    pairs.reserve(files.size());
    for (const ShareFile& file : files)
        if (!is_share_meta_file(file.path))
            pairs.emplace_back(file.path, modplatform::hash_hex("sha256", file.bytes));
    // std::string_view orders byte-wise as unsigned bytes, a prefix before what extends it.
    std::ranges::sort(pairs);

    std::string buffer;
    for (const auto& [path, hash] : pairs) {
        buffer.append(path);
        buffer.push_back('\0');
        buffer.append(hash);
        buffer.push_back('\n');
    }
    buffer.append(std::string_view("\0params\0", 8));
    if (auto json = compact_params(params)) buffer.append(*json);
    return modplatform::hash_hex("sha256", buffer);
}

PackShare new_pack_share(std::string owner, std::string repo_name, std::string repo_url,
                         std::string branch, std::string pack_url, std::string config_id,
                         json::UtcInstant created_at, ForgeProvider provider,
                         SharePackParams params, bool incomplete) {
    PackShare share;
    share.repo_owner = std::move(owner);
    share.repo_name = std::move(repo_name);
    share.repo_url = std::move(repo_url);
    share.branch = std::move(branch);
    share.pack_url = std::move(pack_url);
    share.config_id = std::move(config_id);
    share.created_at = created_at;
    share.provider = provider;
    share.params = std::move(params);
    share.incomplete = incomplete;
    return share;
}

std::optional<json::UtcInstant> newest_modification_time(const fs::path& base,
                                                         const fs::path& relative) {
    std::optional<json::UtcInstant> newest;
    std::vector<fs::path> stack{base / relative};
    bool start = true;
    while (!stack.empty()) {
        const fs::path folder = std::move(stack.back());
        stack.pop_back();
        // Below the start a link is never followed, also when one replaced a folder after it
        // was seen.
        const auto links =
            std::exchange(start, false) ? platform::Links::follow : platform::Links::no_follow;
        auto listing = platform::FolderListing::open(folder, links);
        if (!listing) continue;
        while (const auto entry = listing->next()) {
            const auto info = listing->info(*entry, platform::Links::no_follow);
            if (!info) continue;
            if (info->kind == platform::FileKind::directory) {
                stack.push_back(folder / platform::path_from_text(entry->name));
                continue;
            }
            const json::UtcInstant when{info->modified.seconds, info->modified.nanoseconds};
            if (!newest || when > *newest) newest = when;
        }
    }
    return newest;
}

}  // namespace vexora
