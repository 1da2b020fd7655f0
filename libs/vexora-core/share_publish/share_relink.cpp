/*
 * Rebuilds the link between a local instance and a repository that already holds a shared pack.
 * Control runs through the checks on the instance, host, account and address, then the download of
 * the share configuration, and only then the local changes. The configuration is stored first
 * because its id goes into the share entry, the content is turned back on, the baseline is rebuilt
 * from the result, and the finished entry is saved last.
 */
#include "vexora-core/share_publish/share_relink.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/git_hosts/disabled_content.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"
#include "vexora-core/git_hosts/forge_tokens.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/git_hosts/share_config.hpp"
#include "vexora-core/git_hosts/share_content.hpp"
#include "vexora-core/git_hosts/share_params.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/share_publish/published_baseline.hpp"

namespace vexora {

CoreResult<PackShare> relink_share(const CoreContext& core, const platform::Endpoints& endpoints,
                                   std::string_view instance_id, std::string_view repo_url) {
    const auto& data_dir = core.data_dir;
    auto instance = load_instance(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    if (instance->modpack_locked)
        return std::unexpected(CoreError::modpack("this modpack is locked — unlock it to share"));

    const auto provider = forge_of_url(endpoints, repo_url);
    if (!provider)
        return std::unexpected(
            CoreError::modpack("unsupported git host (expected GitHub or GitLab)"));
    const std::string_view host_name = forge_display_name(*provider);
    auto token = forge_token_for(core, *provider);
    if (!token) return std::unexpected(token.error());
    // Two separate outcomes: the check above catches a failed token lookup, this one a lookup that
    // worked but found no account for the host.
    if (!*token)
        return std::unexpected(
            CoreError::auth(fmt::format("connect a {} account first", host_name)));

    const auto forge = make_forge(*provider, endpoints, forge_http_client(core));
    const auto address = forge->parse_repo_url(repo_url);
    if (!address)
        return std::unexpected(
            CoreError::modpack(fmt::format("not a valid {} repository URL", host_name)));
    // Both names refer into address, which therefore has to stay alive for the rest of the
    // function.
    const auto& [owner, repo] = *address;
    // A host that cannot be asked still serves the usual branch.
    const std::string branch = forge->get_repo(**token, owner, repo).value_or("main");

    // The file is fetched from its raw URL without passing the token, and a read that gives no
    // text ends in the single message below, whatever the cause.
    const auto config_text =
        http_get_text(core, forge->raw_file_url(owner, repo, branch, "vexora.share.json"));
    if (!config_text)
        return std::unexpected(CoreError::modpack(
            "this repository wasn't shared from VEXORANE (no share config found)"));
    auto shared = deserialize_SharedConfigFile(*config_text);
    if (!shared) return std::unexpected(CoreError::serialization("share config", shared.error()));
    // A reference into shared, used up to the final save, so shared must not be moved from as a
    // whole.
    const SharePackParams& params = shared->params;

    auto config = save_shared_export_config(data_dir, instance_id, shared->config);
    if (!config) return std::unexpected(config.error());

    // Comes before the baseline is rebuilt, because that step works from the instance's content as
    // it stands then.
    enable_disabled_content(instance_context(core, instance_id));

    const std::string pack_url = forge->raw_file_url(owner, repo, branch, "pack.toml");
    PackShare share = new_pack_share(owner, repo, forge->web_url(owner, repo), branch, pack_url,
                                     config->id, json::utc_now(), *provider, params, false);
    // Published and current parameters start out equal, so a fresh link shows no parameter change
    // waiting to be published.
    share.published_params = params;

    // The pack files are built as the publisher built them: the share's parameters give their
    // author and news post.
    Instance relinked = *instance;
    // A working copy that is never saved; the share in it still lacks the baseline values, which
    // are only known after the rebuild.
    relinked.share = share;
    const PublishedBaseline baseline =
        rebuild_published_baseline(core, endpoints, relinked, *config, pack_url, params);
    // These values may be absent: a pack.toml that is missing or has no version gives an empty
    // baseline, and the link is still made.
    share.published_version = baseline.published_version;
    share.published_index_hash = baseline.published_index_hash;
    share.published_signature = baseline.published_signature;
    // Set only when a published version was found, and then to the time of relinking.
    if (baseline.published_version) share.last_published = json::utc_now();

    // Onto the record as stored now: a change saved meanwhile by another command stays.
    auto saved = modify_instance(data_dir, instance_id, [&](Instance& stored) {
        // The entry is assigned after the parameters are applied, so it is stored exactly as built
        // here and matches the value returned.
        apply_share_params_to_instance(stored, params);
        stored.share = share;
    });
    if (!saved) return std::unexpected(saved.error());
    return share;
}

}  // namespace vexora
