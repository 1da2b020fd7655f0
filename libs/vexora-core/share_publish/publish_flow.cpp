/*
 * Publishes an instance into its share repository in one worker call. publish_share_worker settles
 * provider, token and login, builds the pack files at the next version and stops for confirmation
 * when files would be embedded. It then reuses or creates the repository, adds the share's own
 * files and pushes them under the working-copy lock. A first publish stores the share entry twice,
 * as incomplete before the push and in full after it, so a failed push leaves an entry that the
 * next call picks up.
 */
#include "vexora-core/share_publish/publish_flow.hpp"

#include <fmt/format.h>

#include <utility>

#include "json/date_time.hpp"
#include "platform/endpoints.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/export_pack/export_pipeline.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/export_tree.hpp"
#include "vexora-core/git_hosts/forge_tokens.hpp"
#include "vexora-core/git_hosts/share_content.hpp"
#include "vexora-core/git_hosts/share_descriptor.hpp"
#include "vexora-core/git_hosts/share_link.hpp"
#include "vexora-core/git_hosts/share_params.hpp"
#include "vexora-core/git_hosts/share_readme.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/share_publish/share_pack_files.hpp"

namespace vexora {

namespace {

// Bounds one free_repo_name call to 21 lookups: the plain stem, then 20 suffixed names.
constexpr int kRandomNameTries = 20;

bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The repository a publish goes to: created on the first publish, else the share's.
struct PublishTarget {
    std::string owner;
    std::string name;
    std::string web_url;
    std::string branch;
    // Taken when the repository is made and copied from the share on later publishes, so rewriting
    // the entry keeps it.
    json::UtcInstant created_at;
};

CoreResult<ExportConfig> publish_config(const CoreContext& core, const PublishRequest& request,
                                        const Instance& instance) {
    if (is_blank(request.config_id))
        return share_export_config(core, request.instance_id, instance);
    // The first configuration with the id wins. An id that matches nothing is an error and does
    // not fall back to the share's own configuration.
    for (auto& config : load_export_configs(core.data_dir, request.instance_id))
        if (config.id == request.config_id) return config;
    return std::unexpected(CoreError::modpack("share config not found"));
}

// Every publish raises the patch number of the last published version; before the first
// published one, the configuration's own version holds.
std::string publish_version(const Instance& instance, std::string_view config_version) {
    // With 1.4.2 published last the result is 1.4.3, whatever config_version says.
    if (instance.share && instance.share->published_version &&
        !is_blank(*instance.share->published_version))
        return bump_patch_version(*instance.share->published_version);
    if (is_blank(config_version)) return "1.0.0";
    return std::string(config_version);
}

CoreResult<PublishTarget> publish_target(const GitForge& forge, std::string_view token,
                                         std::string_view owner, const Instance& instance) {
    // An existing entry, even an incomplete one, decides the repository without any request to the
    // forge. A retry after a failed first push therefore reaches the same repository and does not
    // create a second one.
    if (instance.share) {
        const PackShare& share = *instance.share;
        return PublishTarget{share.repo_owner, share.repo_name, share.repo_url, share.branch,
                             share.created_at};
    }
    const json::UtcInstant created_at = json::utc_now();
    auto name = free_repo_name(forge, token, owner, instance.name);
    if (!name) return std::unexpected(name.error());
    auto created = forge.create_repo(
        token, *name, fmt::format("{} — a modpack shared via Vexorane Launcher", instance.name));
    if (!created) return std::unexpected(created.error());
    // Owner, name and branch come from the forge's answer and not from what was asked for, since
    // the raw file URLs and the push are built from them.
    return PublishTarget{std::move(created->owner), std::move(created->name),
                         std::move(created->web_url), std::move(created->default_branch),
                         created_at};
}

SharePackParams publish_params(const GitForge& forge, const Instance& instance,
                               const PublishTarget& target) {
    SharePackParams params = instance.share ? instance.share->params : SharePackParams{};
    // A title or a body is enough to point news_url at news.json in the share repository. With
    // both blank, news_url stays as the stored parameters had it.
    if (params.news && (!is_blank(params.news->title) || !is_blank(params.news->body)))
        params.news_url = forge.raw_file_url(target.owner, target.name, target.branch, "news.json");
    return params;
}

// Builds a whole new entry instead of editing the old one, so the caller has to set the published
// values and last_published afterwards.
PackShare target_share(const PublishTarget& target, std::string pack_url,
                       const ExportConfig& config, ForgeProvider provider,
                       const SharePackParams& params, bool incomplete) {
    return new_pack_share(target.owner, target.name, target.web_url, target.branch,
                          std::move(pack_url), config.id, target.created_at, provider, params,
                          incomplete);
}

// Only the record's share is replaced: a change another command stored meanwhile stays.
CoreResult<void> store_share(const CoreContext& core, std::string_view instance_id,
                             const PackShare& share) {
    auto stored = modify_instance(core.data_dir, instance_id,
                                  [&](Instance& record) { record.share = share; });
    if (!stored) return std::unexpected(stored.error());
    return {};
}

// README, share configuration, share file and install link, in this order; a file that cannot
// be written is left out, a link that cannot be built is empty.
void append_share_files(const CoreContext& core, const platform::Endpoints& endpoints,
                        const PublishRequest& request, const Instance& instance,
                        const ExportConfig& config, const SharePackParams& params,
                        const PublishTarget& target, const std::string& pack_url,
                        std::vector<ShareFile>& files) {
    const bool has_icon = cached_icon_bytes(core.data_dir, instance).has_value();
    const PackwizShare descriptor =
        share_descriptor(core.data_dir, request.instance_id, instance, pack_url, config);
    const std::string install_page = install_page_address(endpoints.maker_site);
    const std::string install_link = share_install_link(descriptor, install_page).value_or("");

    files.push_back({"README.md", share_readme(instance, target.web_url, pack_url, target.branch,
                                               has_icon, descriptor.shared_by, install_link)});
    // The configuration written here carries the version of this publish, because the caller has
    // already set it on its copy.
    files.push_back({"vexora.share.json", serialize_SharedConfigFile({config, params})});
    // This file's name follows the instance name, so renaming the instance changes the path that
    // is pushed; the other three names are fixed.
    files.push_back({slugify(instance.name) + ".packwiz", serialize_PackwizShare(descriptor)});
    // Pushed even when the link is empty, so the set of share files does not depend on whether a
    // link could be built.
    files.push_back({"SHARE-LINK.txt", install_link});
}

}  // namespace

std::string repo_name_stem(std::string_view base) {
    std::string stem;
    stem.reserve(base.size());
    // Works on bytes, so each byte of a non-ASCII character maps to "-" and the run shrinks to
    // one. "My  Pack! (v2)" becomes "my-pack-v2-" here and "my-pack-v2" after the trim below.
    for (char c : base) {
        char mapped = '-';
        if (is_ascii_alnum(c) || c == '_')
            mapped = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (mapped == '-' && !stem.empty() && stem.back() == '-') continue;
        stem.push_back(mapped);
    }
    const auto first = stem.find_first_not_of('-');
    // Reached for an empty name and for one without a single ASCII letter, digit or "_".
    if (first == std::string::npos) return "modpack";
    const auto last = stem.find_last_not_of('-');
    return stem.substr(first, last - first + 1);
}

CoreResult<std::string> free_repo_name(const GitForge& forge, std::string_view token,
                                       std::string_view owner, std::string_view base) {
    const std::string stem = repo_name_stem(base);
    // A failed lookup ends the search with its error; it is not read as a free name, which would
    // let create_repo run on a guess.
    auto taken = forge.repo_exists(token, owner, stem);
    if (!taken) return std::unexpected(taken.error());
    if (!*taken) return stem;
    for (int attempt = 0; attempt < kRandomNameTries; ++attempt) {
        auto id = uuid::v4();
        if (!id) return std::unexpected(CoreError::other(id.error()));
        // Six hex digits give 16^6, about 16.7 million, suffixes, so a second collision in a row
        // is unlikely.
        std::string candidate = fmt::format("{}-{}", stem, id->to_string().substr(0, 6));
        auto exists = forge.repo_exists(token, owner, candidate);
        if (!exists) return std::unexpected(exists.error());
        if (!*exists) return candidate;
    }
    return std::unexpected(CoreError::modpack("could not find an available repository name"));
}

CoreResult<PublishOutcome> publish_share_worker(const CoreContext& core,
                                                const platform::Endpoints& endpoints,
                                                const PublishRequest& request) {
    auto loaded = load_instance(core.data_dir, request.instance_id);
    if (!loaded) return std::unexpected(loaded.error());
    Instance instance = std::move(*loaded);
    if (instance.modpack_locked)
        return std::unexpected(CoreError::modpack("this modpack is locked — unlock it to share"));
    const bool first_publish = !instance.share.has_value();

    // An existing share stays with the provider that holds its repository; the requested one
    // counts only before there is an entry.
    const ForgeProvider provider = first_publish ? request.provider : instance.share->provider;
    auto token = forge_token_for(core, provider);
    if (!token) return std::unexpected(token.error());
    // The lookup has two layers: an error above means it failed, an empty value here means that no
    // account is connected.
    if (!*token)
        return std::unexpected(CoreError::auth(
            fmt::format("connect a {} account first", forge_display_name(provider))));
    const auto forge = make_forge(provider, core, endpoints);
    // The login becomes the owner of a new repository. It is asked for on updates as well, so a
    // token the forge rejects ends the call before the pack is built.
    auto login = forge->current_user(**token);
    if (!login) return std::unexpected(login.error());

    // A private copy: the version set below is never stored with the configuration.
    auto config = publish_config(core, request, instance);
    if (!config) return std::unexpected(config.error());
    config->version = publish_version(instance, config->version);

    auto pack = build_share_pack_files(core, endpoints, request.instance_id, instance, *config);
    if (!pack) return std::unexpected(pack.error());
    // Answered before publish_target runs, so no repository has been created and no share entry
    // stored while the user decides. The confirmed call starts again from the top and builds the
    // pack anew.
    if (!request.confirm_embedded && !pack->embedded.empty())
        return PublishOutcome{
            .needs_confirm = true, .embedded = pack->embedded, .share = std::nullopt};

    auto target = publish_target(*forge, **token, *login, instance);
    if (!target) return std::unexpected(target.error());
    std::string pack_url =
        forge->raw_file_url(target->owner, target->name, target->branch, "pack.toml");
    const SharePackParams params = publish_params(*forge, instance, *target);
    // Taken over the pack files alone, before the README and the other share files join them.
    // share_pending_changes compares it with a fingerprint of freshly built pack files, so adding
    // those files first would make every share look changed.
    const std::string signature = share_content_fingerprint(pack->files, params);

    // Stored before the push so that the new repository is on record if the push fails or is
    // cancelled. The copy in memory gets the same entry, because the steps below read
    // instance.share.
    if (first_publish) {
        PackShare incomplete = target_share(*target, pack_url, *config, provider, params, true);
        if (auto stored = store_share(core, request.instance_id, incomplete); !stored)
            return std::unexpected(stored.error());
        instance.share = std::move(incomplete);
    }
    // On an update the loaded entry may still lack the news_url that publish_params just set; the
    // share files must be built from the current parameters.
    instance.share->params = params;

    std::vector<ShareFile> files = pack->files;
    append_share_files(core, endpoints, request, instance, *config, params, *target, pack_url,
                       files);
    const std::string message =
        fmt::format("{} {}", first_publish ? "share" : "update", instance.name);

    {
        auto working_copy = share_repo_dir(core.data_dir, request.instance_id);
        if (!working_copy) return std::unexpected(working_copy.error());
        // Held until the block ends, so share_diff and share_repo_info, which take the same lock,
        // cannot use the working copy during the commit and push. It is released before the final
        // entry is stored.
        const auto copy_lock = lock_share_repo(core, request.instance_id);
        auto pushed = git_commit_and_push(
            share_remote(*forge, **token, target->owner, target->name), target->branch, files,
            message, *working_copy, request.progress, request.cancel);
        if (!pushed && pushed.error().is(CoreError::Kind::Cancelled)) {
            // Read afresh because this call's copy already holds the new parameters. A cancelled
            // first publish gives back the incomplete entry, a cancelled update the entry of the
            // earlier publish.
            auto reloaded = load_instance(core.data_dir, request.instance_id);
            if (!reloaded) return std::unexpected(reloaded.error());
            return PublishOutcome{
                .needs_confirm = false, .embedded = {}, .share = std::move(reloaded->share)};
        }
        if (!pushed) return std::unexpected(pushed.error());
    }

    PackShare published =
        target_share(*target, std::move(pack_url), *config, provider, params, false);
    // The next publish_version call counts up from this value, so it is recorded only once the
    // push has succeeded; a failed update does not use up a version number.
    published.published_version = pack->version;
    published.published_index_hash = pack->index_hash;
    published.published_signature = signature;
    // Equal to the entry's own params at this moment; a later difference between the two is what
    // marks the pack settings as changed.
    published.published_params = params;
    published.last_published = json::utc_now();
    if (auto stored = store_share(core, request.instance_id, published); !stored)
        return std::unexpected(stored.error());
    return PublishOutcome{.needs_confirm = false, .embedded = {}, .share = std::move(published)};
}

}  // namespace vexora
