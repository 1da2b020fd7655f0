/*
 * Tells how a shared instance differs from what its repository holds. share_diff rebuilds the pack
 * files, hashes them and compares them path by path with the head of the working copy.
 * share_pending_changes gives a plain yes or no from the stored fingerprint, or from parameters
 * and file times when it cannot use that. share_repo_info joins the forge's facts with a file
 * count from the local copy. Access to the working copy happens under the same lock that
 * publishing takes.
 */
#include "vexora-core/share_publish/share_compare.hpp"

#include <fmt/format.h>
#include <git2.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "modplatform/client/hash_hex.hpp"
#include "ordering/stable_sort.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/git_hosts/forge_tokens.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/git_hosts/share_content.hpp"
#include "vexora-core/git_hosts/share_head_files.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/share_publish/share_pack_files.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

using FileMap = std::map<std::string, std::string>;

// The game folders whose files are pack content; worlds, resource packs and options are not.
constexpr std::array<std::string_view, 5> kWatchedFolders = {"mods", "config", "defaultconfigs",
                                                             "kubejs", "scripts"};

// Turns a missing share entry into an error, so callers can dereference instance->share without a
// check.
CoreResult<Instance> load_shared_instance(const fs::path& data_dir, std::string_view instance_id) {
    auto instance = load_instance(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    if (!instance->share) return std::unexpected(CoreError::modpack("this instance is not shared"));
    return instance;
}

CoreResult<std::string> share_token(const CoreContext& core, ForgeProvider provider) {
    auto token = forge_token_for(core, provider);
    if (!token) return std::unexpected(token.error());
    // A lookup that succeeds with no token means no connected account, which is reported apart
    // from a failed lookup.
    if (!*token)
        return std::unexpected(CoreError::auth(
            fmt::format("connect a {} account first", forge_display_name(provider))));
    return std::move(**token);
}

std::optional<ExportConfig> find_share_config(const fs::path& data_dir,
                                              std::string_view instance_id,
                                              const PackShare& share) {
    // The list is a temporary that nothing else reads, so the match can be moved out of it.
    for (auto& config : load_export_configs(data_dir, instance_id))
        if (config.id == share.config_id) return std::move(config);
    return std::nullopt;
}

// The pack files a publish would push now, built with the version last published so that
// only content shows as a difference.
CoreResult<SharePackFiles> rebuild_pack_files(const CoreContext& core,
                                              const platform::Endpoints& endpoints,
                                              std::string_view instance_id,
                                              const Instance& instance, ExportConfig config) {
    config.version = share_pack_version(*instance.share, config.version);
    return build_share_pack_files(core, endpoints, instance_id, instance, config);
}

// Maps each path to the SHA-256 of its bytes. The share's own files are left out here and on the
// repository side, since the rebuilt pack does not contain them and they would show as removed.
FileMap pack_file_map(const std::vector<ShareFile>& files) {
    FileMap map;
    for (const auto& file : files)
        if (!is_share_meta_file(file.path))
            map.insert_or_assign(file.path, modplatform::hash_hex("sha256", file.bytes));
    return map;
}

// With local a=1, b=2 and repository b=3, c=4, the result is a added, b modified, c removed. A
// path lands in one of the three cases at most.
std::vector<ShareDiffEntry> compare_maps(const FileMap& local, const FileMap& repo,
                                         bool params_changed) {
    std::vector<ShareDiffEntry> entries;
    for (const auto& [path, hash] : local) {
        auto found = repo.find(path);
        if (found == repo.end())
            entries.push_back({path, "added"});
        else if (found->second != hash)
            entries.push_back({path, "modified"});
    }
    for (const auto& [path, hash] : repo)
        if (!local.contains(path)) entries.push_back({path, "removed"});
    // Not a file but a marker for changed share parameters. It is sorted among the paths, where
    // "_" comes before lower-case letters and after capitals.
    if (params_changed) entries.push_back({"__pack_settings__", "modified"});
    // std::string compares as bytes (char_traits<char> compares unsigned).
    ordering::stable_sort(
        entries, [](const ShareDiffEntry& a, const ShareDiffEntry& b) { return a.path < b.path; });
    return entries;
}

// A file time cut to 100-ns ticks: finer parts are below what a publish time can tell apart.
std::pair<std::int64_t, std::uint32_t> ticks(const json::UtcInstant& instant) {
    // Instants 250 ns and 299 ns into the same second both give 2 and count as equal. Seconds come
    // first in the pair, so they decide the comparison before the ticks do.
    return {instant.seconds, instant.nanos / 100};
}

bool changed_since(const fs::path& game, const json::UtcInstant& last_published) {
    std::optional<json::UtcInstant> newest;
    for (std::string_view folder : kWatchedFolders) {
        auto time = newest_modification_time(game, platform::path_from_text(folder));
        // A folder that gives no time is passed over; when none gives one, the function answers
        // false.
        if (time && (!newest || *time > *newest)) newest = time;
    }
    // Strictly later, so a file written in the same tick as the publish does not count as a
    // change.
    return newest && ticks(*newest) > ticks(last_published);
}

}  // namespace

CoreResult<std::vector<ShareDiffEntry>> share_diff(const CoreContext& core,
                                                   const platform::Endpoints& endpoints,
                                                   std::string_view instance_id) {
    auto instance = load_shared_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    // Refers into instance, which has to stay alive and unmoved for the rest of the function.
    const PackShare& share = *instance->share;
    auto token = share_token(core, share.provider);
    if (!token) return std::unexpected(token.error());
    auto config = find_share_config(core.data_dir, instance_id, share);
    if (!config) return std::unexpected(CoreError::modpack("share config not found"));

    // Built before the lock is taken, so a long build does not hold up other users of the working
    // copy.
    auto built = rebuild_pack_files(core, endpoints, instance_id, *instance, std::move(*config));
    if (!built) return std::unexpected(built.error());
    const FileMap local = pack_file_map(built->files);

    auto working_copy = share_repo_dir(core.data_dir, instance_id);
    if (!working_copy) return std::unexpected(working_copy.error());
    const auto forge = make_forge(share.provider, core, endpoints);
    // Declared outside the block so that the hashes outlive the repository handle and the lock,
    // and the comparison runs without either.
    FileMap repo_files;
    {
        auto copy_lock = lock_share_repo(core, instance_id);
        auto repo = git_prepare_share_repo(
            share_remote(*forge, std::move(*token), share.repo_owner, share.repo_name),
            share.branch, *working_copy);
        if (!repo) return std::unexpected(repo.error());
        repo_files = without_share_files(share_repo_head_files(repo->get()));
    }
    return compare_maps(local, repo_files, share.params != share.published_params);
}

// Needs no forge token and does not open the working copy. An instance that is not shared answers
// false here, whereas share_diff fails for it.
CoreResult<bool> share_pending_changes(const CoreContext& core,
                                       const platform::Endpoints& endpoints,
                                       std::string_view instance_id) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    if (!instance->share) return false;
    const PackShare& share = *instance->share;
    // publish_share_worker sets this time only after a successful push, so a share without it
    // still has everything to publish.
    if (!share.last_published) return true;

    auto config = find_share_config(core.data_dir, instance_id, share);
    // Without a stored fingerprint, or with the share's configuration gone, there is nothing to
    // compare by content and the coarser checks below decide.
    if (share.published_signature && config) {
        auto built =
            rebuild_pack_files(core, endpoints, instance_id, *instance, std::move(*config));
        if (!built) return std::unexpected(built.error());
        // The parameters go into the fingerprint along with the files, so changed settings count
        // on this path without a check of their own.
        return share_content_fingerprint(built->files, share.params) != *share.published_signature;
    }

    // File times say nothing about the parameters, so this path has to compare them itself.
    if (share.params != share.published_params) return true;
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    return changed_since(*game, *share.last_published);
}

CoreResult<ShareRepoInfo> share_repo_info(const CoreContext& core,
                                          const platform::Endpoints& endpoints,
                                          std::string_view instance_id) {
    auto instance = load_shared_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    const PackShare& share = *instance->share;
    auto token = share_token(core, share.provider);
    if (!token) return std::unexpected(token.error());
    auto facts = make_forge(share.provider, core, endpoints)
                     ->repo_info(*token, share.repo_owner, share.repo_name);
    // The forge's facts are required, while a local copy that is absent or cannot be opened only
    // leaves file_count at its initial value.
    if (!facts) return std::unexpected(facts.error());

    ShareRepoInfo info;
    info.size_kb = facts->size_kb;
    info.pushed_at = std::move(facts->pushed_at);
    info.html_url = std::move(facts->html_url);
    info.default_branch = std::move(facts->default_branch);
    info.private_repo = facts->private_repo;
    info.stargazers = facts->stargazers;
    info.forks = facts->forks;

    // Counted as the last publish or difference check left the copy: nothing is fetched.
    if (auto working_copy = share_repo_dir(core.data_dir, instance_id)) {
        auto copy_lock = lock_share_repo(core, instance_id);
        // libgit2 has to be initialised before any other call into it.
        init_libgit2();
        git_repository* raw = nullptr;
        // NO_SEARCH keeps libgit2 from walking up to parent folders, where it could open an
        // unrelated repository and count its files.
        if (git_repository_open_ext(&raw, platform::path_text(*working_copy).c_str(),
                                    GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) == 0) {
            GitRepository repo(raw);
            // Counts the share's own files too, unlike share_diff, which strips them before
            // comparing.
            info.file_count = share_repo_head_files(repo.get()).size();
        }
    }
    return info;
}

std::string serialize_ShareDiffEntries(const std::vector<ShareDiffEntry>& entries) {
    return json::to_text(entries, json::Layout::Compact);
}

std::string serialize_ShareRepoInfo(const ShareRepoInfo& info) {
    return json::to_text(info, json::Layout::Compact);
}

}  // namespace vexora
