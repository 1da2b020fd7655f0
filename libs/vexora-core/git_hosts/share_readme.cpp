/*
 * Builds the README text of a share repository by appending Markdown and HTML pieces to one string
 * in page order. The instance supplies the name, loader and game version; the addresses, branch
 * and sharer come from the caller and are put in as given. The icon block and the "shared by"
 * paragraph depend on the arguments, while the other sections are written on each call. The text
 * is only returned, so storing it is up to the caller.
 */
#include "vexora-core/git_hosts/share_readme.hpp"

#include <fmt/format.h>

#include "vexora/build_config.hpp"

namespace vexora {

namespace {

std::string_view loader_display_name(LoaderKind kind) {
    switch (kind) {
        case LoaderKind::NeoForge:
            return "NeoForge";
        case LoaderKind::Forge:
            return "Forge";
        case LoaderKind::Fabric:
            return "Fabric";
        case LoaderKind::Quilt:
            return "Quilt";
        // Vanilla leaves the switch for the return below, which also gives a value outside the
        // enum a name. With no default label, compilers can warn when a new loader kind lacks a
        // case.
        case LoaderKind::Vanilla:
            break;
    }
    return "Vanilla";
}

}  // namespace

std::string share_readme(const Instance& instance, std::string_view repo_url,
                         std::string_view pack_url, std::string_view branch, bool has_icon,
                         const std::optional<std::string>& shared_by,
                         std::string_view install_link) {
    // These views borrow from the instance, which outlives them because the text is finished
    // before the function returns.
    const std::string_view name = instance.name;
    const std::string_view loader = loader_display_name(instance.loader);
    const std::string_view game_version = instance.minecraft_version;
    const std::string_view project = build::kProjectUrl;

    std::string text;
    // The image address is relative, so it resolves only if icon.png lies beside the README.
    if (has_icon) {
        text += "<p align=\"center\">\n";
        text += fmt::format(
            "  <img src=\"./icon.png\" width=\"96\" height=\"96\" alt=\"{} icon\" />\n", name);
        text += "</p>\n\n";
    }
    text += fmt::format("<h1 align=\"center\">{}</h1>\n\n", name);
    text += "<p align=\"center\">\n";
    text += fmt::format("  A <strong>{} {}</strong> Minecraft modpack, shared with the\n", loader,
                        game_version);
    text += fmt::format("  <a href=\"{}\">Vexorane Launcher</a>.\n", project);
    text += "</p>\n\n";
    if (shared_by) {
        text += "<p align=\"center\">\n";
        text += fmt::format("  Put together and shared by <strong>{}</strong>.\n", *shared_by);
        text += "</p>\n\n";
    }
    text += "## Play this pack\n\n";
    text += fmt::format(
        "The quickest way is one click: open [this install link]({}) and VEXORANE sets everything "
        "up for you, then keeps it up to date on its own.\n\n",
        install_link);
    text += fmt::format(
        "Rather do it by hand? Install the [Vexorane Launcher]({}), choose **Add Instance**, pick "
        "**packwiz**, and paste in this manifest URL:\n\n",
        project);
    text += fmt::format("> {}\n\n", pack_url);
    text += "## About this pack\n\n";
    // Markdown tables need a header row and a delimiter row; blank header cells let the facts
    // start straight below.
    text += "| | |\n";
    text += "|---|---|\n";
    text += fmt::format("| Minecraft | `{}` |\n", game_version);
    text += fmt::format("| Loader | `{}` |\n", loader);
    text += fmt::format("| Shared by | {} |\n",
                        shared_by ? std::string_view(*shared_by) : "the pack author");
    text += "| Pack manifest | [`pack.toml`](./pack.toml) |\n";
    text += fmt::format("| Branch | `{}` |\n\n", branch);
    text += "---\n\n";
    text +=
        "This repository is kept up to date automatically by the Vexorane Launcher, so anything "
        "you change here by hand may be overwritten the next time the author publishes an "
        "update.\n\n";
    text += fmt::format("[Browse the repository]({}) \xC2\xB7 [Get the Vexorane Launcher]({})\n",
                        repo_url, project);
    return text;
}

}  // namespace vexora
