/*
 * Records one installed file in the manifest when its top folder and its ending qualify. Paths are
 * split at "/" alone and compared with case, so callers must pass them in that form.
 */
#include "vexora-core/modpack/managed_mods.hpp"

namespace vexora {

void add_managed_mod(packwiz::Manifest& manifest, std::string_view path, std::string_view source,
                     const ManagedModIds& ids) {
    const std::size_t slash = path.find('/');
    const std::string_view category =
        slash == std::string_view::npos ? path : path.substr(0, slash);
    if (category != "mods" && category != "resourcepacks" && category != "shaderpacks") return;
    if (path.size() <= 3 || !(path.ends_with(".jar") || path.ends_with(".zip"))) return;
    // The first entry for a path stays as it is; a repeat does not update its source or ids.
    for (const auto& mod : manifest.mods)
        if (mod.path == path) return;
    const std::size_t last = path.rfind('/');
    packwiz::ManagedMod mod;
    // For "mods/extra/a.jar" the name is "a.jar" and the category "mods".
    mod.name = std::string(last == std::string_view::npos ? path : path.substr(last + 1));
    mod.filename = mod.name;
    mod.path = std::string(path);
    mod.side = "client";
    mod.category = std::string(category);
    mod.source = std::string(source);
    mod.modrinth_id = ids.modrinth_id;
    mod.modrinth_version = ids.modrinth_version;
    mod.curseforge_id = ids.curseforge_id;
    mod.curseforge_file = ids.curseforge_file;
    manifest.mods.push_back(std::move(mod));
}

}  // namespace vexora
