/*
 * Puts one resolved version of a project into an instance and, on request, the dependencies it
 * requires. Control runs from the download through the hash and name checks to the file write,
 * then to the project lookup that supplies display text, and ends with the record. The order
 * matters: nothing on disk changes before the checks pass, and the record is written last because
 * it drops the project's older files. The dependency walk sends each project it picks through the
 * same install path and reads the manifest and the user's records afresh each time, so it sees
 * what earlier steps installed.
 */
#include "vexora-core/content/content_installer.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/atomic_file.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/content/content_switch.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/content/version_resolution.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/instance/instance_manifest.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;
using modplatform::ResolvedVersion;

// The project's own record, for the name and the descriptive fields.
struct ProjectRecord {
    std::string title;
    std::string description;
    std::optional<std::string> icon_url;
};

// The installer of an item and the item are the same project.
bool same_project(const SourceIds& ids, std::string_view source, std::string_view project_id) {
    return ids.source == source && ids.project_id && *ids.project_id == project_id;
}

// A single name inside the content folder. A colon is an ordinary byte of a Linux file name.
bool acceptable_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given explicitly because the literal holds a NUL: built from a plain C
    // string, the view would end before it and NUL would no longer be refused. "a.jar" passes,
    // "sub/a.jar" and "sub\a.jar" do not.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Accepts the text only when all of it is one number that fits 64 bits: "123" gives 123, while
// "12a" stops before the end and an overflowing number sets ec, so both give nullopt. A leading
// minus is accepted, a leading plus or space is not.
std::optional<std::int64_t> decimal_id(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// The error_code overload does not throw; a lookup that fails counts as absent, and so does a link
// whose target is gone.
bool exists_following_links(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Turns empty text into an absent value, so the optional fields of a row never hold an empty
// string from the project record.
std::optional<std::string> present(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// Having no client and a failed lookup both give nullopt. The caller treats that as missing
// display text, not as a failed install.
std::optional<ProjectRecord> fetch_project(const InstanceContext& context,
                                           const platform::Endpoints& endpoints,
                                           modplatform::Provider provider,
                                           const std::string& project_id) {
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::nullopt;
    auto project = modplatform::provider_ops(*client).project(*client, project_id);
    if (!project) return std::nullopt;
    return ProjectRecord{std::move(project->title), std::move(project->description),
                         std::move(project->icon_url)};
}

// The modpack's own files of the project move to their ".disabled" names; packwiz.json stays.
void disable_managed_copies_of(const InstanceContext& context, const fs::path& game,
                               std::string_view source, std::string_view project_id) {
    auto manifest = load_instance_manifest(context);
    // Without a readable manifest there is no managed copy to find, and the install goes on.
    if (!manifest) return;
    for (const auto& mod : manifest->mods) {
        if (!managed_copy_matches(mod, source, project_id)) continue;
        auto forms = content_file_forms(game, mod.path);
        // A copy that already carries the disabled name has no enabled file and is passed over.
        if (!forms || !exists_following_links(forms->enabled)) continue;
        std::error_code ignored;
        // Best effort: a refused rename leaves that copy as it was and does not stop the install.
        fs::rename(forms->enabled, forms->disabled, ignored);
    }
}

UserItem user_item_of(const InstalledContent& row, const modplatform::RequestedSource& source,
                      const std::string& project_id, const std::string& version_id) {
    UserItem item;
    item.name = row.name;
    item.filename = row.filename;
    item.path = row.path;
    item.category = row.category;
    item.source = source.text;
    // The ids go into one pair of fields by provider. CurseForge ids are stored as numbers, so
    // text that is not a whole decimal number leaves the field empty; Modrinth ids are kept as
    // text.
    if (source.provider == modplatform::Provider::Curseforge) {
        item.curseforge_id = decimal_id(project_id);
        item.curseforge_file = decimal_id(version_id);
    } else {
        item.modrinth_id = project_id;
        item.modrinth_version = version_id;
    }
    item.version = row.version;
    item.title = row.title;
    item.description = row.description;
    item.icon_url = row.icon_url;
    return item;
}

// One record for the project, at the end; older files of the project go with theirs.
CoreResult<void> record_install(const InstanceContext& context, const fs::path& game,
                                const UserItem& installed, std::string_view source,
                                std::string_view project_id) {
    // Rebuilds the list rather than editing it in place. With project A recorded at mods/a-1.jar
    // and now installed as mods/a-2.jar, both forms of a-1.jar are deleted, its record is dropped
    // and the new one goes last.
    return change_user_content(context, [&](std::vector<UserItem>& items) {
        std::vector<UserItem> kept;
        for (auto& item : items) {
            const bool same = same_project(user_item_source(item), source, project_id);
            // The path test protects the file just written: when a new version keeps the old file
            // name, deleting the old record's file would delete the new download.
            if (same && item.path != installed.path) {
                if (auto forms = content_file_forms(game, item.path)) {
                    std::error_code ignored;
                    fs::remove(forms->enabled, ignored);
                    fs::remove(forms->disabled, ignored);
                }
            }
            // A record of another project at the same path is dropped too, since its file has been
            // overwritten; no file is deleted for it.
            if (same || item.path == installed.path) continue;
            kept.push_back(std::move(item));
        }
        kept.push_back(installed);
        items = std::move(kept);
    });
}

// State of one walk over the dependency graph. It holds references to the caller's arguments, so
// it must not outlive the call that builds it.
struct DependencyWalk {
    const InstanceContext& context;
    const platform::Endpoints& endpoints;
    const modplatform::RequestedSource& source;
    const modplatform::SearchFilters& filters;
    const runtime::StopToken& stop;
    const runtime::ProgressSink<>& progress;
    // Keys of the form "source:project id" for each required dependency met so far, whatever
    // became of it.
    std::set<std::string> visited;
    // Names in install order: a dependency comes before the ones it pulled in itself.
    std::vector<std::string> names;

    // The root is walked at depth 0 and installs level one; a level-four version is walked at
    // depth 4 and installs level five; at depth 5 the walk returns without installing.
    static constexpr int kDepthLimit = 5;

    bool already_installed(const std::string& project_id) const {
        if (auto manifest = load_instance_manifest(context)) {
            for (const auto& mod : manifest->mods)
                if (managed_copy_matches(mod, source.text, project_id)) return true;
        }
        for (const auto& item : load_user_content(context))
            if (same_project(user_item_source(item), source.text, project_id)) return true;
        return false;
    }

    std::optional<ResolvedVersion> resolve(const modplatform::VersionDep& dep) const {
        // A dependency that pins a version gets exactly that one, without the filters; otherwise
        // the filters choose. Both branches dereference project_id, so the caller must have
        // checked it.
        auto found = dep.version_id ? resolve_content_version(context, endpoints, source.provider,
                                                              *dep.project_id, *dep.version_id)
                                    : best_content_version(context, endpoints, source.provider,
                                                           *dep.project_id, "mod", filters);
        if (!found) return std::nullopt;
        return std::move(*found);
    }

    CoreResult<void> walk(const ResolvedVersion& version, int depth) {
        if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
        if (depth >= kDepthLimit) return {};
        for (const auto& dep : version.dependencies) {
            if (!dep.required) continue;
            if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
            if (!dep.project_id) continue;
            // Marked before anything is tried, so a cycle such as A needs B needs A ends, and a
            // project that failed once is not tried again under another parent.
            if (!visited.insert(source.text + ":" + *dep.project_id).second) continue;
            // The dependencies of a project that is already present are not walked either.
            if (already_installed(*dep.project_id)) continue;
            auto resolved = resolve(dep);
            if (!resolved) continue;
            // The version is passed by copy because the recursion below still reads its
            // dependencies.
            auto row = install_content_file(context, endpoints, source, *dep.project_id, "mod",
                                            *resolved, false, stop, progress);
            if (!row) {
                // The token, not the error, tells a cancellation from an ordinary failure; the
                // latter costs just this dependency.
                if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
                continue;
            }
            names.push_back(row->name);
            if (auto deeper = walk(*resolved, depth + 1); !deeper) return deeper;
        }
        return {};
    }
};

}  // namespace

CoreResult<void> write_content_file(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    // An existing folder is no error here.
    fs::create_directories(file.parent_path(), ec);
    if (ec) return std::unexpected(CoreError::io(file.parent_path(), ec));
    // Through a temporary name that is no content name, so a failed write never leaves a
    // truncated jar for the game or the listing.
    if (auto written = platform::atomic_replace(file, bytes); !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

std::string_view content_folder_for(std::string_view project_type) {
    if (project_type == "shader") return "shaderpacks";
    if (project_type == "resourcepack") return "resourcepacks";
    return "mods";
}

bool managed_copy_matches(const packwiz::ManagedMod& mod, std::string_view source,
                          std::string_view project_id) {
    return same_project(managed_mod_source(mod), source, project_id);
}

CoreResult<InstalledContent> install_content_file(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const modplatform::RequestedSource& source, const std::string& project_id,
    std::string_view project_type, ResolvedVersion version, bool disable_managed_copies,
    const runtime::StopToken& stop, const runtime::ProgressSink<>& progress) {
    // This client fetches the bytes whichever provider the source names; the provider matters
    // again for the project lookup and the record.
    const auto modrinth = content_modrinth_client(context, endpoints);
    const std::string folder(content_folder_for(project_type));

    auto bytes = modplatform::download_bytes_with_retry(modrinth, version.url, stop, progress);
    if (!bytes) return std::unexpected(core_error_from_packwiz(bytes.error()));
    // The last point where a stop is honoured: once the checks below pass, placing and recording
    // run through without looking at the token.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());
    if (!modplatform::verify_download_hash(version, *bytes))
        return std::unexpected(CoreError::modpack("Downloaded file failed hash verification"));
    // The name is joined to the folder below, so a separator or ".." in it would lead out of the
    // content folder.
    if (!acceptable_file_name(version.filename))
        return std::unexpected(CoreError::modpack("invalid content file name"));

    auto game = game_dir(context.core->data_dir, context.instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    // Must precede the write: if the modpack's copy has the same path as the new file, renaming
    // afterwards would disable the new download instead.
    if (disable_managed_copies) disable_managed_copies_of(context, *game, source.text, project_id);

    // The recorded path is joined with "/" and compared as text with other records, so it must
    // keep this form; the path for the disk is built separately.
    const std::string relative = folder + "/" + version.filename;
    if (auto written = write_content_file(
            *game / platform::path_from_text(folder) / platform::path_from_text(version.filename),
            *bytes);
        !written)
        return std::unexpected(std::move(written.error()));
    // Gives the download's memory back before the network lookup; clear alone would keep the
    // capacity.
    bytes->clear();
    bytes->shrink_to_fit();

    auto project = fetch_project(context, endpoints, source.provider, project_id);

    InstalledContent row;
    // With no project record or an empty title, the file name serves as the display name.
    row.name = project && !project->title.empty() ? project->title : version.filename;
    row.filename = version.filename;
    row.path = relative;
    row.side = "client";
    row.category = folder;
    row.enabled = true;
    row.managed = false;
    row.source = source.text;
    row.project_id = project_id;
    row.version_id = version.version_id;
    row.version = version.version_number;
    if (project) {
        row.title = present(project->title);
        row.description = present(project->description);
        row.icon_url = project->icon_url;
    }

    // Comes after the write, because recording deletes the project's older files: a download that
    // failed has already returned and left the old version in place.
    auto recorded =
        record_install(context, *game, user_item_of(row, source, project_id, version.version_id),
                       source.text, project_id);
    if (!recorded) return std::unexpected(std::move(recorded.error()));
    return row;
}

CoreResult<std::vector<std::string>> install_content_dependencies(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const modplatform::RequestedSource& source, const ResolvedVersion& version,
    const modplatform::SearchFilters& filters, const runtime::StopToken& stop,
    const runtime::ProgressSink<>& progress) {
    // The initialisers follow the member order of the struct; the last two start the visited set
    // and the names empty.
    DependencyWalk walk{context, endpoints, source, filters, stop, progress, {}, {}};
    // On cancellation the collected names are dropped, but what was installed up to then stays in
    // place and recorded.
    if (auto walked = walk.walk(version, 0); !walked)
        return std::unexpected(std::move(walked.error()));
    // A member is not moved from implicitly on return, so without std::move the vector would be
    // copied.
    return std::move(walk.names);
}

}  // namespace vexora
