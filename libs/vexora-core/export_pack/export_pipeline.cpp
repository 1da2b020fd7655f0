/*
 * Turns an instance into a finished pack file. The two command bodies differ in where the choices
 * come from: export_modpack takes the instance's defaults, while run_export_config replays a
 * stored configuration through export_with_selection. Both paths meet in export_instance_pack,
 * which completes the header, gathers the icon and hands place_export_output a callback that
 * writes the archive to a temporary path. Nothing is kept between calls, and a failure to load the
 * instance, read the format, build the selection or get a key returns before the archive is begun.
 */
#include "vexora-core/export_pack/export_pipeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "packwiz/signing/public_key.hpp"
#include "platform/atomic_file.hpp"
#include "platform/base64.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/export_pack/export_output.hpp"
#include "vexora-core/export_pack/pack_archive.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/export_tree.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"
#include "vexora-core/image_cache/image_cache.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

// The archive code picks its loader ids by comparing these exact words, so a changed spelling here
// has to be changed there too.
std::string loader_text(LoaderKind kind) {
    switch (kind) {
        case LoaderKind::NeoForge:
            return "neoforge";
        case LoaderKind::Forge:
            return "forge";
        case LoaderKind::Fabric:
            return "fabric";
        case LoaderKind::Quilt:
            return "quilt";
        case LoaderKind::Vanilla:
            break;
    }
    // A value outside the listed kinds ends up here as well, since the switch has no default.
    return "vanilla";
}

// Gives 0 to 15 for a hex digit of either case and -1 for any other character; percent_decoded
// tests the sign before it combines two digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Never fails: a "%" without two hex digits after it is copied as it stands. A "+" is not turned
// into a space, which matters because base64 data uses it.
std::string percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound keeps both look-aheads inside the text: in "a%4" the percent sign is at 1, and
        // 1 + 2 is not below 3, so it is copied.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
            hex_digit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is "/".
            out.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
            // Skips the two digits; the loop's own step then passes the last of the three
            // characters.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Only `text` is lowered, so `suffix` must be given in lower case: "image/png;BASE64" ends with
// ";base64", but a suffix with a capital would never match.
bool ends_with_ascii_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// "data:[<media type>][;base64],<data>", the form the import stores other launchers' icons in.
std::optional<std::string> data_uri_bytes(std::string_view uri) {
    // Drops the five characters of "data:". The caller has tested for them; on a shorter view
    // remove_prefix would be undefined.
    uri.remove_prefix(5);
    // The first comma ends the header; later ones belong to the data.
    const std::size_t comma = uri.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // Percent escapes are undone before the base64, because a URI may carry its padding escaped:
    // "%3D" has to become "=" first.
    std::string payload = percent_decoded(uri.substr(comma + 1));
    // Without ";base64" at the end of the header the decoded text is the bytes. With it,
    // "data:image/png;base64,QUJD" goes on to the decoder as "QUJD" and comes out as "ABC".
    if (!ends_with_ascii_case(uri.substr(0, comma), ";base64")) return payload;
    return platform::decode_base64(payload);
}

// Looks in the cache first and calls cache_image only on a miss. Every failure gives nothing
// instead of an error, so the export goes on without the icon.
std::optional<std::string> web_icon_bytes(const fs::path& data_dir, std::string_view url) {
    const fs::path cache = image_cache_dir(data_dir);
    auto file = cached_image_path(cache, url);
    if (!file) file = cache_image(cache, url, data_dir);
    if (!file) return std::nullopt;
    auto bytes = platform::read_file(*file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// The instance's own header completed where the caller left it open.
ExportMeta completed_header(const fs::path& data_dir, const Instance& instance, ExportMeta header) {
    // Empty text, or a missing loader version, marks a field as open. Name, author and version are
    // passed on as they came.
    if (header.mc_version.empty()) header.mc_version = instance.minecraft_version;
    if (header.loader.empty()) header.loader = loader_text(instance.loader);
    // Looked up only when the caller gave none. It can still be missing afterwards, when no
    // installed version is found.
    if (!header.loader_version)
        header.loader_version = pack_meta_for_export(data_dir, instance).loader_version;
    return header;
}

}  // namespace

// The defaults are the marks the export tree carries. An empty tree gives an empty selection, not
// an error.
CoreResult<ExportSelection> default_export_selection(const InstanceContext& context) {
    auto tree = export_tree_for_instance(context);
    if (!tree) return std::unexpected(std::move(tree.error()));
    ExportSelection selection;
    for (const ExportContentItem& item : tree->mods)
        if (item.enabled) selection.mods.push_back(item.path);
    // Only the top level: a ticked folder stands for everything below it.
    for (const FileTreeNode& node : tree->files)
        if (node.default_selected) selection.files.push_back(node.rel_path);
    return selection;
}

// The header used when the caller brings none; the author is left unset. Other functions here call
// it just for the loader version, so the rule for that stands in one place.
ExportMeta pack_meta_for_export(const fs::path& data_dir, const Instance& instance) {
    ExportMeta meta;
    meta.name = instance.name;
    meta.version = "1.0.0";
    meta.mc_version = instance.minecraft_version;
    meta.loader = loader_text(instance.loader);
    if (instance.loader_version.channel == LoaderVersion::Channel::Exact) {
        meta.loader_version = instance.loader_version.version;
    } else {
        // The version a stable or unstable choice came to is what the last pack install recorded.
        const CoreContext core{.data_dir = data_dir};
        // `core` is a named local declared before `context`, so it lives at least as long as the
        // context that is built from it.
        const InstanceContext context =
            instance_context_from_instance(core, instance, std::nullopt);
        // An empty text counts as no version: kept, it would give a CurseForge loader id such as
        // "neoforge-" with nothing after the dash.
        if (auto installed = installed_neoforge_version(context); installed && !installed->empty())
            meta.loader_version = std::move(*installed);
    }
    return meta;
}

// A key is asked for only when both flags are set. In the other cases the signer carries just the
// `unsup` flag, which the archive code reads on its own.
CoreResult<UnsupSigner> unsup_signer_for_instance(const fs::path& data_dir,
                                                  std::string_view instance_id, bool unsup,
                                                  bool sign, std::string_view sign_format) {
    UnsupSigner signer;
    signer.unsup = unsup;
    if (!unsup || !sign) return signer;
    auto key = ensure_unsup_key(data_dir, instance_id);
    if (!key) return std::unexpected(key.error());
    signer.seed = key->seed;
    signer.key_id = key->key_id;
    // There are two forms only: a format name that is_signify_key_format turns down becomes
    // Ed25519, so an unknown name is not reported here.
    signer.form = packwiz::is_signify_key_format(sign_format) ? UnsupSigner::Form::Signify
                                                              : UnsupSigner::Form::Ed25519;
    return signer;
}

// The start of the icon text chooses the source, and a text with none of the known beginnings is
// taken as a file path. No source reports an error; the answer is simply empty.
std::optional<std::string> cached_icon_bytes(const fs::path& data_dir, const Instance& instance) {
    if (!instance.icon || instance.icon->empty()) return std::nullopt;
    const std::string_view icon = *instance.icon;
    std::optional<std::string> bytes;
    // Tested before the rest, since it would otherwise fall to the last branch and be taken for a
    // path.
    if (icon.starts_with("builtin:")) return std::nullopt;
    if (icon.starts_with("data:")) {
        bytes = data_uri_bytes(icon);
    } else if (icon.starts_with("http://") || icon.starts_with("https://")) {
        bytes = web_icon_bytes(data_dir, icon);
    } else {
        // Only a file inside the data folder (canonical paths, after links): an icon text from a
        // pack or another launcher must not put a file of the user into a shared pack.
        bytes = fetch_image_bytes(icon, data_dir);
    }
    // Empty bytes count as no icon, because the archive code writes icon.png whenever an icon is
    // present, even one of zero length.
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

// The callback captures locals by reference. That holds because place_export_output calls it
// before returning and does not keep it.
CoreResult<std::string> export_instance_pack(const CoreContext& core,
                                             const platform::Endpoints& endpoints,
                                             const Instance& instance, ExportFormat format,
                                             ExportMeta header, const ExportSelection& selection,
                                             const UnsupSigner& signer,
                                             const runtime::StopToken& stop) {
    header = completed_header(core.data_dir, instance, std::move(header));
    const std::optional<std::string> icon = cached_icon_bytes(core.data_dir, instance);
    const InstanceContext context = instance_context(core, instance.id);
    // The fallback to the instance's name serves the file name alone; the header is not changed by
    // it.
    const std::string stem = slugify(header.name.empty() ? instance.name : header.name);
    return place_export_output(
        core.data_dir, stem, export_format_extension(format), [&](const fs::path& output) {
            // `output` is the temporary file, not the final name. Passing no stamp makes
            // build_pack_archive take the present time.
            return build_pack_archive(context, endpoints, format, header, selection, icon, signer,
                                      output, std::nullopt, stop);
        });
}

namespace {

// Quotes the unknown name in a Modpack error. Callers load the instance first, so a missing
// instance is reported ahead of a bad format.
CoreResult<ExportFormat> format_of(std::string_view text) {
    if (auto kind = parse_export_format(text)) return *kind;
    return std::unexpected(CoreError::modpack(fmt::format("unknown export format '{}'", text)));
}

}  // namespace

CoreResult<std::string> export_with_selection(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    std::string_view format, ExportSelection selection, std::optional<ExportMeta> header,
    bool unsup, bool sign, std::string_view sign_format, const runtime::StopToken& stop) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(std::move(instance.error()));
    auto kind = format_of(format);
    if (!kind) return std::unexpected(std::move(kind.error()));
    // A given header is used as it is here; its open fields are filled later by completed_header.
    ExportMeta meta = header ? std::move(*header) : pack_meta_for_export(core.data_dir, *instance);
    // Modrinth and CurseForge packs carry no unsup files and no signature.
    const bool effective_unsup = unsup && *kind == ExportFormat::Packwiz;
    // With `effective_unsup` false no key is asked for, whatever `sign` says.
    auto signer =
        unsup_signer_for_instance(core.data_dir, instance_id, effective_unsup, sign, sign_format);
    if (!signer) return std::unexpected(std::move(signer.error()));
    return export_instance_pack(core, endpoints, *instance, *kind, std::move(meta), selection,
                                *signer, stop);
}

// The export without any choices: default selection, default header and a signer made without
// asking for a key.
CoreResult<std::string> export_modpack(const CoreContext& core,
                                       const platform::Endpoints& endpoints,
                                       std::string_view instance_id, std::string_view format,
                                       const runtime::StopToken& stop) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(std::move(instance.error()));
    auto kind = format_of(format);
    if (!kind) return std::unexpected(std::move(kind.error()));
    auto selection = default_export_selection(instance_context(core, instance->id));
    if (!selection) return std::unexpected(std::move(selection.error()));
    return export_instance_pack(core, endpoints, *instance, *kind,
                                pack_meta_for_export(core.data_dir, *instance), *selection,
                                UnsupSigner{}, stop);
}

CoreResult<std::string> run_export_config(const CoreContext& core,
                                          const platform::Endpoints& endpoints,
                                          std::string_view instance_id, std::string_view config_id,
                                          const runtime::StopToken& stop) {
    // The configuration is looked up first, so an unknown one is reported even for an unknown
    // instance.
    std::vector<ExportConfig> configs = load_export_configs(core.data_dir, instance_id);
    // Compares the id member of each configuration; the first match is taken.
    auto found = std::ranges::find(configs, config_id, &ExportConfig::id);
    if (found == configs.end())
        return std::unexpected(
            CoreError::modpack(fmt::format("export config '{}' not found", config_id)));
    ExportConfig config = std::move(*found);

    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(std::move(instance.error()));
    ExportMeta header;
    header.name = config.pack_name;
    header.author = config.author;
    header.version = config.version;
    header.mc_version = instance->minecraft_version;
    header.loader = loader_text(instance->loader);
    // Only the loader version is taken from that header; name, author and version are the
    // configuration's own.
    header.loader_version = pack_meta_for_export(core.data_dir, *instance).loader_version;
    const std::string sign_format =
        config.sign_format.empty() ? std::string("signify") : config.sign_format;
    // The format travels as text and is parsed again, so export_format_json_name has to give names
    // that parse_export_format accepts.
    return export_with_selection(core, endpoints, instance_id,
                                 export_format_json_name(config.format),
                                 std::move(config.selection), std::move(header), config.unsup,
                                 config.sign, sign_format, stop);
}

}  // namespace vexora
