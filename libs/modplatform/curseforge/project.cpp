/*
 * Loads the details of one project, from the cache when an entry decodes, else with two requests
 * in turn: the mod record, then its long description. Only the first request can fail the call.
 * The fields are then moved from the record into a CurseforgeProject, which is written to the
 * cache and returned.
 */
#include "modplatform/client/answer_cache.hpp"
#include "modplatform/client/path_segment.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/curseforge/mod_fields.hpp"

namespace modplatform {

PackResult<CurseforgeProject> curseforge_project(const CurseforgeClient& client,
                                                 const std::string& project_id) {
    // The key uses the id as the caller gave it, while project.id below comes from the answer.
    const std::string key = "p-" + project_id;
    if (auto cached = read_cache_entry(client.cache_dir, key, kCurseforgeCacheSuffix)) {
        if (auto project = deserialize_CurseforgeProject(*cached)) return std::move(*project);
    }
    auto id = path_segment(project_id);
    if (!id) return std::unexpected(std::move(id.error()));
    auto answer = curseforge_get<curseforge::DataWrap<curseforge::ApiMod>>(
        client, curseforge_api_base(client) + "/mods/" + *id, {},
        curseforge::deserialize_ModAnswer);
    // Returns before the description is asked for, so a failed lookup costs no second request.
    if (!answer) return std::unexpected(std::move(answer.error()));
    // The long description only decorates: its failure leaves it empty.
    auto body =
        curseforge_get_text(client, curseforge_api_base(client) + "/mods/" + *id + "/description");

    curseforge::ApiMod& mod = answer->data;
    CurseforgeProject project;
    project.id = std::to_string(mod.id);
    project.title = std::move(mod.name);
    project.description = std::move(mod.summary);
    project.body = body ? std::move(*body) : std::string();
    project.icon_url = curseforge_logo_url(mod);
    project.slug = std::move(mod.slug);
    // An absent or empty website address leaves project.url at its default.
    if (mod.links && mod.links->website_url && !mod.links->website_url->empty()) {
        project.url = std::move(mod.links->website_url);
    }
    project.downloads = curseforge_download_count(mod.download_count);
    project.author = curseforge_first_author(mod);
    // Serialized only after the last field is set, so the entry matches what is returned.
    write_cache_entry(client.cache_dir, key, kCurseforgeCacheSuffix,
                      serialize_CurseforgeProject(project));
    return project;
}

}  // namespace modplatform
