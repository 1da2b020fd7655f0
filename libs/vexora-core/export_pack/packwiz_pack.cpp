/*
 * Turns resolved export inputs into a list of pack files held in memory. It drops extra files that
 * collide with the writer's own, builds the unsup settings if the signer wants them, and passes
 * both to the packwiz writer. The input is taken by value, so paths and file bytes are moved along
 * instead of copied.
 */
#include "vexora-core/export_pack/packwiz_pack.hpp"

#include <string_view>
#include <utility>

namespace vexora {

namespace {

// Empty text counts as absent, so the writer sees a missing description, not a blank one.
std::optional<std::string> unless_empty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// Flavor groups and signing are independent: with Form::None the groups are still converted and
// signing stays unset.
packwiz::UnsupExport unsup_settings(const ExportSelection& selection, const UnsupSigner& signer) {
    packwiz::UnsupExport unsup;
    for (const auto& group : selection.flavor_groups) {
        packwiz::PackFlavorGroup converted{.id = group.id,
                                           .name = group.name,
                                           .description = unless_empty(group.description),
                                           .side = group.side,
                                           .choices = {}};
        for (const auto& choice : group.choices)
            converted.choices.push_back({.id = choice.id,
                                         .name = choice.name,
                                         .description = unless_empty(choice.description)});
        unsup.flavor_groups.push_back(std::move(converted));
    }
    if (signer.form != UnsupSigner::Form::None) {
        // Form::None is ruled out above, so whatever is not Signify becomes Ed25519.
        unsup.signing = packwiz::UnsupSigning{.seed = signer.seed,
                                              .key_number = signer.key_id,
                                              .form = signer.form == UnsupSigner::Form::Signify
                                                          ? packwiz::SignatureForm::Signify
                                                          : packwiz::SignatureForm::Ed25519};
    }
    return unsup;
}

// The writer puts its own files at these paths; a game-folder file of the same name would
// shadow them.
bool is_writer_path(std::string_view path, bool has_icon) {
    // Whole paths are compared, so "config/pack.toml" passes while "pack.toml" does not. The unsup
    // names are held back even when no unsup files are asked for; "icon.png" is held back only
    // when the export brings an icon.
    return path == "pack.toml" || path == "index.toml" || path == "unsup.toml" ||
           path == "unsup.sig" || (has_icon && path == "icon.png");
}

}  // namespace

modplatform::PackResult<std::vector<packwiz::PackFileData>> write_resolved_packwiz_pack(
    ResolvedPackInput input, const ExportSelection& selection,
    const std::optional<std::string>& icon, const UnsupSigner& signer) {
    std::vector<packwiz::PackFileData> extra;
    extra.reserve(input.extra_files.size());
    // The path is tested before it is moved from, and the kept files stay in their order.
    for (auto& [path, bytes] : input.extra_files)
        if (!is_writer_path(path, icon.has_value()))
            extra.push_back({std::move(path), std::move(bytes)});
    // Lets go of the bytes of the left-out files before the writer runs.
    input.extra_files.clear();

    std::optional<packwiz::UnsupExport> unsup;
    if (signer.unsup) unsup = unsup_settings(selection, signer);
    return packwiz::write_packwiz_pack(input.header, input.mods, extra, icon, unsup);
}

}  // namespace vexora
