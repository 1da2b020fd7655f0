#include "vexora-core/git_hosts/share_config.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "platform/http_client.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/git_hosts/share_params.hpp"

namespace vexora {

namespace {

std::optional<std::string> non_blank(const std::optional<std::string>& text) {
    if (!text || is_blank(*text)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> share_config_url(std::string_view pack_url) {
    if (pack_url.size() < 4 || !pack_url.starts_with("http")) return std::nullopt;
    const std::size_t slash = pack_url.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(pack_url.substr(0, slash)) + "/vexora.share.json";
}

std::optional<SharedPackConfig> share_config_beside_pack(std::string_view pack_url) {
    const auto address = share_config_url(pack_url);
    if (!address) return std::nullopt;
    platform::HttpClientOptions options;
    options.user_agent = "VexoraLauncher";
    const platform::HttpClient client(options);
    auto text = http_get_text(client, *address);
    if (!text) return std::nullopt;
    auto file = deserialize_SharedConfigFile(*text);
    if (!file) return std::nullopt;
    return SharedPackConfig{std::move(file->params), std::move(file->config)};
}

bool is_unsafe_shared_jvm_arg(std::string_view arg) {
    // The JVM sees the entry as one argument; spaces before it must not hide an option.
    const std::string_view option = platform::trim_unicode_space(arg);
    // Option files (@file and the -XX forms that read one) could carry any of the others.
    constexpr std::string_view kPrefixes[] = {"-XX:OnError",
                                              "-XX:OnOutOfMemoryError",
                                              "-javaagent:",
                                              "-agentlib:",
                                              "-agentpath:",
                                              "-Xrun",
                                              "@",
                                              "-XX:Flags=",
                                              "-XX:VMOptionsFile="};
    for (const auto prefix : kPrefixes)
        if (option.starts_with(prefix)) return true;
    return false;
}

void apply_share_params_to_instance(Instance& instance, const SharePackParams& params) {
    if (!instance.notes) instance.notes = non_blank(params.description);
    if (!instance.min_memory_mb) instance.min_memory_mb = params.min_memory_mb;
    if (!instance.max_memory_mb) instance.max_memory_mb = params.max_memory_mb;
    if (instance.extra_jvm_args.empty()) {
        for (const auto& arg : params.jvm_args) {
            if (is_blank(arg)) continue;
            if (is_unsafe_shared_jvm_arg(arg)) {
                fmt::print(stderr, "share: JVM option from the share file dropped: {}\n", arg);
                continue;
            }
            instance.extra_jvm_args.push_back(arg);
        }
    }
    if (!instance.news_url) {
        instance.news_url = non_blank(params.news_url);
        instance.show_news = instance.news_url.has_value();
    }
    if (!instance.playercount_url) {
        instance.playercount_url = non_blank(params.playercount_url);
        instance.show_playercount = instance.playercount_url.has_value();
    }
}

CoreResult<ExportConfig> save_shared_export_config(const std::filesystem::path& data_dir,
                                                   std::string_view instance_id,
                                                   const ExportConfig& config) {
    ExportConfig fresh = config;
    fresh.id.clear();
    fresh.created_at = 0;
    return upsert_export_config(data_dir, instance_id, std::move(fresh));
}

}  // namespace vexora
