/*
 * Turns an instance and an export configuration into the list of files, held in memory, that a
 * share repository receives. The header is settled first, then the mods are resolved, then the
 * packwiz writer produces the bytes, and the index hash and news post follow from its output.
 * Author and post come from the share on the instance passed in, not from the stored record, so a
 * caller may hand over a share it has not saved yet. Picking the configuration is a separate step
 * that can store a new one as a side effect.
 */
#include "vexora-core/share_publish/share_pack_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "json/writer.hpp"
#include "modplatform/client/hash_hex.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/export_pack/export_pipeline.hpp"
#include "vexora-core/export_pack/mod_sources.hpp"
#include "vexora-core/export_pack/packwiz_pack.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

namespace {

// The export's own header of the instance, with the configuration's name, author and version
// where they are set; a share's author stands in for the configuration's.
ExportMeta share_pack_header(const CoreContext& core, const Instance& instance,
                             const ExportConfig& config) {
    // An empty pack name or version in the configuration leaves the value found here in place,
    // while the author is overwritten even by an empty one.
    ExportMeta header = pack_meta_for_export(core.data_dir, instance);
    if (!config.pack_name.empty()) header.name = config.pack_name;
    header.author = config.author;
    // A blank share author counts as unset: " \t" keeps the configuration's author, while "  Ann
    // " replaces it as "Ann".
    if (instance.share && instance.share->params.author &&
        !is_blank(*instance.share->params.author))
        header.author = std::string(trim_unicode(*instance.share->params.author));
    if (!config.version.empty()) header.version = config.version;
    return header;
}

// {"body": ..., "title": ...}, pretty; none without a post or when both texts are blank.
std::optional<std::string> news_json(const Instance& instance) {
    if (!instance.share || !instance.share->params.news) return std::nullopt;
    const SharedNews& news = *instance.share->params.news;
    // One text with visible characters is enough; both are then written untrimmed, the blank one
    // included.
    if (is_blank(news.title) && is_blank(news.body)) return std::nullopt;
    std::string text;
    json::Writer writer(text, json::Layout::Pretty);
    writer.begin_object();
    // The key order is part of the published bytes, so swapping the keys would change news.json
    // for an unchanged post.
    writer.key("body");
    writer.string(news.body);
    writer.key("title");
    writer.string(news.title);
    writer.end_object();
    // A writer failure is treated like having no post: the pack is built without news.json instead
    // of failing.
    if (writer.finish()) return std::nullopt;
    return text;
}

}  // namespace

CoreResult<SharePackFiles> build_share_pack_files(const CoreContext& core,
                                                  const platform::Endpoints& endpoints,
                                                  std::string_view instance_id,
                                                  const Instance& instance,
                                                  const ExportConfig& config) {
    const ExportMeta header = share_pack_header(core, instance, config);
    const std::string sign_format =
        config.sign_format.empty() ? std::string("signify") : config.sign_format;
    // The same signer serves both the mod resolution and the writer below, so it has to outlive
    // both calls; a failure ends the build before any mod is resolved.
    auto signer = unsup_signer_for_instance(core.data_dir, instance_id, config.unsup, config.sign,
                                            sign_format);
    if (!signer) return std::unexpected(std::move(signer.error()));
    const std::optional<std::string> icon = cached_icon_bytes(core.data_dir, instance);
    const InstanceContext context = instance_context(core, instance_id);

    ResolvedPackInput input =
        resolve_instance_mod_sources(context, endpoints, header, config.selection, *signer);
    SharePackFiles out;
    // The version and the embedded names must be read before input is moved into the writer.
    out.version = input.header.version;
    for (const packwiz::PackMod& mod : input.mods)
        if (std::holds_alternative<packwiz::EmbeddedSource>(mod.source))
            out.embedded.push_back(mod.name);

    auto written = write_resolved_packwiz_pack(std::move(input), config.selection, icon, *signer);
    if (!written)
        return std::unexpected(
            CoreError::modpack(fmt::format("pack files: {}", written.error().message())));
    // One more than the writer's files leaves room for news.json.
    out.files.reserve(written->size() + 1);
    for (packwiz::PackFileData& file : *written)
        out.files.push_back({std::move(file.path), std::move(file.bytes)});

    // The hash covers the very bytes in the list, and index_hash keeps its default when the writer
    // gave no index.toml.
    if (auto index = std::ranges::find(out.files, std::string_view("index.toml"), &ShareFile::path);
        index != out.files.end())
        out.index_hash = modplatform::hash_hex("sha256", index->bytes);
    if (auto news = news_json(instance)) out.files.push_back({"news.json", std::move(*news)});
    return out;
}

CoreResult<ExportConfig> share_export_config(const CoreContext& core, std::string_view instance_id,
                                             const Instance& instance) {
    std::vector<ExportConfig> configs = load_export_configs(core.data_dir, instance_id);
    // An id that matches no stored configuration is no error; the search goes on as if the
    // instance were not shared.
    if (instance.share) {
        if (auto own = std::ranges::find(configs, instance.share->config_id, &ExportConfig::id);
            own != configs.end())
            return std::move(*own);
    }
    if (auto packwiz = std::ranges::find(configs, ExportFormat::Packwiz, &ExportConfig::format);
        packwiz != configs.end())
        return std::move(*packwiz);

    // The selection is worked out before anything is stored, so a failure here leaves the
    // configurations as they were.
    auto selection = default_export_selection(instance_context(core, instance_id));
    if (!selection) return std::unexpected(std::move(selection.error()));
    ExportConfig config;
    config.name = fmt::format("{} (shared)", instance.name);
    config.format = ExportFormat::Packwiz;
    config.pack_name = instance.name;
    config.version = "1.0.0";
    config.selection = std::move(*selection);
    // The local config carries no id; the record handed back by the store is returned because it
    // holds the id a later lookup needs.
    return upsert_export_config(core.data_dir, instance_id, std::move(config));
}

}  // namespace vexora
