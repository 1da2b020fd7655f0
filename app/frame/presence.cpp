/*
 * Builds Discord activities as JSON and sends them through the one client kept in a locked slot.
 * The idle and in-game setters make their JSON first and pass it to a shared update step, which
 * connects if the slot is empty and empties it again when sending fails. Clearing takes the client
 * out of the slot, so a later update has to connect anew. The start functions run the idle update
 * or the clearing as a job on a worker thread.
 */
#include "app/frame/presence.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/frame/discord_ipc.hpp"
#include "app/frame/jobs.hpp"
#include "json/writer.hpp"

namespace app {
namespace {

// The Discord invitation is served as a page of the project site so it can change without a
// rebuild.
std::string website() { return std::string(vexora::build::kProjectUrl); }
std::string discord_invite() { return website() + "/discord"; }

// Filled by position in the functions below, so a change in the order of the fields must be
// carried over to them.
struct Activity {
    std::string details;
    std::string state;
    std::optional<std::uint64_t> start;
    std::optional<std::pair<std::string, std::string>> small;  // image, text
    std::pair<std::string, std::string> first_button;          // label, address
};

std::string to_json(const Activity& a) {
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    w.key("state");
    w.string(a.state);
    w.key("details");
    w.string(a.details);
    // Without a start time the whole timestamps object is left out, as for the idle activity.
    if (a.start) {
        w.key("timestamps");
        w.begin_object();
        w.key("start");
        w.integer(*a.start);
        w.end_object();
    }
    w.key("assets");
    w.begin_object();
    w.key("large_image");
    w.string("logo");
    w.key("large_text");
    w.string(vexora::build::kProductName);
    if (a.small) {
        w.key("small_image");
        w.string(a.small->first);
        w.key("small_text");
        w.string(a.small->second);
    }
    w.end_object();
    w.key("buttons");
    w.begin_array();
    // The second pair's type is spelled out because the elements of a braced list must all have
    // one type. The Discord button is in every activity, after the one that varies.
    for (const auto& [label, url] :
         {a.first_button, std::pair<std::string, std::string>("Discord", discord_invite())}) {
        w.begin_object();
        w.key("label");
        w.string(label);
        w.key("url");
        w.string(url);
        w.end_object();
    }
    w.end_array();
    w.end_object();
    w.finish();
    return out;
}

// Picks the first button from the instance's pack source; with no instance it is the website. The
// visitor states its return type because a braced pair cannot be deduced.
std::pair<std::string, std::string> pack_button(const vexora::Instance* instance,
                                                const platform::Endpoints& endpoints) {
    std::pair<std::string, std::string> site{"Website", website()};
    if (!instance) return site;
    return std::visit(
        [&](const auto& source) -> std::pair<std::string, std::string> {
            using S = std::decay_t<decltype(source)>;
            if constexpr (std::is_same_v<S, vexora::PackSource::Modrinth>) {
                // A Modrinth source may lack a project id; it then falls through to the website
                // button, as the other kinds of source do.
                if (source.project_id)
                    return {"View modpack",
                            endpoints.modrinth_site + "/modpack/" + *source.project_id};
            } else if constexpr (std::is_same_v<S, vexora::PackSource::Curseforge>) {
                // The id is appended as it stands: 1234 gives the path /projects/1234 on
                // curseforge_web.
                return {"View modpack",
                        endpoints.curseforge_web + "/projects/" + source.project_id};
            }
            return site;
        },
        instance->pack.value);
}

void update(PresenceSlot& slot, std::string_view app_id, const std::string& activity) {
    // Returns before the lock is taken, so without an application id no client is ever made here.
    if (app_id.empty()) return;
    slot.with([&](std::shared_ptr<PresenceClient>& client) {
        // A failed connect leaves the slot empty, and the next update tries again.
        if (!client) client = PresenceClient::connect(app_id);
        if (!client) return;
        if (!client->set_activity(activity)) client.reset();  // the next update reconnects
    });
}

}  // namespace

std::string idle_activity_json() {
    return to_json({"In the launcher", "Idle", std::nullopt, std::nullopt, {"Website", website()}});
}

std::string game_activity_json(const vexora::Instance* instance, std::uint64_t now_seconds,
                               const platform::Endpoints& endpoints) {
    Activity a{"Playing " + (instance ? instance->name : std::string("Minecraft")), "In game",
               now_seconds, std::nullopt, pack_button(instance, endpoints)};
    // Only an icon whose text starts with "http" becomes the small image, with the instance name
    // as its text; one such as "icon.png" leaves the activity without it.
    if (instance && instance->icon && instance->icon->size() >= 4 &&
        instance->icon->starts_with("http"))
        a.small = {{*instance->icon, instance->name}};
    return to_json(a);
}

void set_idle_presence(PresenceSlot& slot, std::string_view app_id) {
    update(slot, app_id, idle_activity_json());
}

void set_game_presence(PresenceSlot& slot, const vexora::Instance* instance,
                       const platform::Endpoints& endpoints, std::string_view app_id) {
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    // A clock set before 1970 gives a negative count, which is turned into 0; cast directly, -5
    // would become 18446744073709551611.
    std::string activity = game_activity_json(
        instance, seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0, endpoints);
    update(slot, app_id, activity);
}

void clear_presence(PresenceSlot& slot) {
    slot.with([](std::shared_ptr<PresenceClient>& client) {
        // Empties the slot before the last message is sent, so the client leaves it whether or not
        // sending works. This reference is dropped at the end of the lambda.
        std::shared_ptr<PresenceClient> taken = std::move(client);
        client.reset();
        if (taken) taken->set_activity(std::nullopt);  // failures dropped; closing follows release
    });
}

namespace {

std::expected<void, std::string> start_presence_job(Workers& workers, std::string what,
                                                    std::function<void()> update) {
    JobPlan plan;
    plan.name = "discord-presence";
    plan.what = std::move(what);
    // The job returns no event, and the result tells only whether it was started, not whether
    // Discord took the update.
    return start_job(JobHost{&workers, nullptr, nullptr}, std::move(plan),
                     [update = std::move(update)](Job&) -> std::optional<JobEvent> {
                         update();
                         return std::nullopt;
                     });
}

}  // namespace

std::expected<void, std::string> start_idle_presence(AppState& state, Workers& workers) {
    // Captures the slot pointer rather than a reference to state, so the job does not reach into
    // AppState from its thread.
    return start_presence_job(workers, "idle Discord presence",
                              [slot = state.presence] { set_idle_presence(*slot); });
}

std::expected<void, std::string> start_clear_presence(AppState& state, Workers& workers) {
    return start_presence_job(workers, "clearing of the Discord presence",
                              [slot = state.presence] { clear_presence(*slot); });
}

}  // namespace app
