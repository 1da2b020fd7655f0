/*
 * Gathers what a share announces about an instance into one `PackwizShare`.
 * `share_descriptor_of_instance` picks the saved export configuration whose id the share entry
 * names and passes it, with the share's own pack address, to `share_descriptor`, which fills the
 * fields. A source that has nothing to give leaves its field unset, so only an instance without a
 * share entry is turned away.
 */
#include "vexora-core/git_hosts/share_descriptor.hpp"

#include <string>

#include "vexora-core/accounts/account.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"

namespace vexora {
namespace {

// Turns blank text into an absent value, so that the descriptor does not carry an empty field.
// Text that is not blank comes back untrimmed.
std::optional<std::string> unless_blank(const std::optional<std::string>& text) {
    if (!text || is_blank(*text)) return std::nullopt;
    return text;
}

// The selected account's name, or the first account's when nothing (or nothing known) is
// selected; none for a blank name or a store that does not read.
std::optional<std::string> account_name(const std::filesystem::path& data_dir) {
    auto store = load_account_store(data_dir);
    if (!store || store->accounts.empty()) return std::nullopt;
    const Account* account = selected_account(*store);
    if (account == nullptr) account = &store->accounts.front();
    if (is_blank(account->username)) return std::nullopt;
    return account->username;
}

}  // namespace

PackwizShare share_descriptor(const std::filesystem::path& data_dir, std::string_view instance_id,
                              const Instance& instance, std::string_view pack_url,
                              const std::optional<ExportConfig>& config) {
    // An instance without a share entry still gets a descriptor, built from default parameters.
    const SharePackParams params = instance.share ? instance.share->params : SharePackParams{};
    PackwizShare share;
    share.pack_url = std::string(pack_url);
    share.name = instance.name;
    share.description = unless_blank(params.description);
    share.unsup = config && config->unsup;
    if (params.author && !is_blank(*params.author))
        share.shared_by = std::string(trim_unicode(*params.author));
    else
        share.shared_by = account_name(data_dir);
    // The publish places the instance's icon beside pack.toml.
    if (instance.icon && !instance.icon->empty() && !instance.icon->starts_with("builtin:")) {
        // Everything after the last slash is replaced: "a/b/pack.toml" gives "a/b/icon.png". An
        // address without a slash leaves the icon unset.
        if (const auto slash = pack_url.rfind('/'); slash != std::string_view::npos)
            share.icon = std::string(pack_url.substr(0, slash)) + "/icon.png";
    }
    // A key is announced only when the configuration both uses unsup and signs. When no key comes
    // back, the descriptor goes out without one.
    if (config && config->unsup && config->sign) {
        const std::string format = config->sign_format.empty() ? "signify" : config->sign_format;
        if (auto key = instance_unsup_public_key(data_dir, instance_id, format))
            share.signing_key = std::move(*key);
    }
    share.news_url = unless_blank(params.news_url);
    share.playercount_url = unless_blank(params.playercount_url);
    share.min_memory_mb = params.min_memory_mb;
    share.max_memory_mb = params.max_memory_mb;
    if (!params.jvm_args.empty()) share.jvm_args = params.jvm_args;
    return share;
}

CoreResult<PackwizShare> share_descriptor_of_instance(const std::filesystem::path& data_dir,
                                                      std::string_view instance_id,
                                                      const Instance& instance) {
    if (!instance.share) return std::unexpected(CoreError::modpack("this instance is not shared"));
    std::optional<ExportConfig> config;
    // If no saved configuration has the share's id, `config` stays empty; the descriptor then says
    // `unsup` false and has no signing key.
    for (auto& candidate : load_export_configs(data_dir, instance_id)) {
        if (candidate.id == instance.share->config_id) {
            config = std::move(candidate);
            break;
        }
    }
    return share_descriptor(data_dir, instance_id, instance, instance.share->pack_url, config);
}

}  // namespace vexora
