/*
 * Replaces the user's installed items with the version their platform currently offers. Each item
 * passes through the id check, the optional selection and the version lookup, and what differs
 * goes to the installer, which swaps both file and record. Items are handled one after another,
 * and one that fails a step is skipped without a report.
 */
#include "vexora-core/content/content_updates.hpp"

#include <fmt/format.h>

#include "platform/endpoints.hpp"
#include "vexora-core/content/content_installer.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/content/version_resolution.hpp"

namespace vexora {

namespace {

// Compared byte for byte; anything but the two pack folders is looked up as a mod.
std::string_view project_type_of(std::string_view category) {
    // The inverse of the folder choice made at install, so an update lands in the folder the item
    // came from.
    if (category == "shaderpacks") return "shader";
    if (category == "resourcepacks") return "resourcepack";
    return "mod";
}

}  // namespace

std::vector<std::string> update_user_content(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const std::optional<std::set<std::string>>& selection) {
    std::vector<std::string> updated;
    // The items as they stand now: the installs below rewrite the file, not this walk.
    const std::vector<UserItem> items = load_user_content(context);
    for (const UserItem& item : items) {
        const SourceIds ids = user_item_source(item);
        // Both ids are needed: the project id to ask the platform, the version id to tell whether
        // the answer is new.
        if (!ids.project_id || !ids.version_id) continue;
        // An absent selection lets everything through, while a present one must contain the key,
        // for example "modrinth:abc" for project abc.
        if (selection && !selection->contains(fmt::format("{}:{}", ids.source, *ids.project_id)))
            continue;

        const std::string_view project_type = project_type_of(item.category);
        const modplatform::RequestedSource source = modplatform::requested_source(ids.source);
        auto latest = latest_content_version(context, endpoints, source.provider, *ids.project_id,
                                             project_type);
        // Two layers are tested: the lookup itself may fail, or it may succeed without a version
        // to offer. Either way the item stays as it is.
        if (!latest || !latest->has_value()) continue;
        // Inequality, not order: whatever the platform lists first replaces the record.
        if ((*latest)->version_id == *ids.version_id) continue;

        // The false leaves the modpack's copies of the project alone. The installer appends the
        // new record, so updating A in the list A, B leaves B, A in the file, which is why the
        // loop runs over its own copy.
        auto installed = install_content_file(context, endpoints, source, *ids.project_id,
                                              project_type, std::move(**latest), false, {}, {});
        // Reports the name from the old record, even if the new one is called differently.
        if (installed) updated.push_back(item.name);
    }
    return updated;
}

std::vector<std::string> update_all_content(const CoreContext& core,
                                            const platform::Endpoints& endpoints,
                                            std::string_view instance_id) {
    return update_user_content(instance_context(core, instance_id), endpoints, std::nullopt);
}

std::vector<std::string> update_selected_content(const CoreContext& core,
                                                 const platform::Endpoints& endpoints,
                                                 std::string_view instance_id,
                                                 const std::vector<std::string>& keys) {
    // Always passes a set, even for no keys: an empty set selects nothing, whereas nullopt would
    // update everything.
    return update_user_content(instance_context(core, instance_id), endpoints,
                               std::set<std::string>(keys.begin(), keys.end()));
}

}  // namespace vexora
