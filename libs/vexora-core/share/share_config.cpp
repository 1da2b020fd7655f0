/*
 * Derives the address of the share configuration beside a pack and fills the unset parts of an
 * instance from shared parameters. The lookup beside a pack gives none for every URL, and saving a
 * shared configuration fails for every input.
 */
#include "vexora-core/share/share_config.hpp"

#include "vexora-core/core/text.hpp"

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
    // Only the last path segment is replaced: a URL ending in main/pack.toml gives one ending in
    // main/vexora.share.json.
    return std::string(pack_url.substr(0, slash)) + "/vexora.share.json";
}

std::optional<SharedPackConfig> share_config_beside_pack(std::string_view) {
    // The publishing work fetches share_config_url here; until then no pack has one.
    return std::nullopt;
}

void apply_share_params_to_instance(Instance& instance, const SharePackParams& params) {
    if (!instance.notes) instance.notes = non_blank(params.description);
    if (!instance.min_memory_mb) instance.min_memory_mb = params.min_memory_mb;
    if (!instance.max_memory_mb) instance.max_memory_mb = params.max_memory_mb;
    // One existing argument keeps all shared ones out, so the two lists never mix.
    if (instance.extra_jvm_args.empty())
        for (const auto& arg : params.jvm_args)
            if (!is_blank(arg)) instance.extra_jvm_args.push_back(arg);
    // The switch follows whether a non-blank URL came in; an instance with its own URL keeps its
    // switch too.
    if (!instance.news_url) {
        instance.news_url = non_blank(params.news_url);
        instance.show_news = instance.news_url.has_value();
    }
    if (!instance.playercount_url) {
        instance.playercount_url = non_blank(params.playercount_url);
        instance.show_playercount = instance.playercount_url.has_value();
    }
}

CoreResult<ExportConfig> save_shared_export_config(const std::filesystem::path&, std::string_view,
                                                   const ExportConfig&) {
    return std::unexpected(CoreError::other("not available in this build"));
}

}  // namespace vexora
