/*
 * Sends two JSON POSTs, one after the other, tied together by one random server id.
 * report_server_play is the entry point and catches exceptions around send_report, which builds
 * the bodies with text_object and sends them with posted. The caller gets no result, so a report
 * that stops halfway cannot be told from a complete one.
 */
#include "vexora-core/launch/server_play.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "json/writer.hpp"
#include "platform/http_client.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora/build_config.hpp"

namespace vexora {
namespace {

constexpr auto kTimeLimit = std::chrono::seconds(15);

// A compact JSON object of text members, in the order given.
std::string text_object(
    std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    // Declared before the writer, which fills it. The members a=1 and b=2 become
    // {"a":"1","b":"2"}: values are written as JSON strings, even when they look like numbers.
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    for (const auto& [key, value] : members) {
        w.key(key);
        w.string(value);
    }
    w.end_object();
    (void)w.finish();
    return out;
}

// True for a 2xx answer; a request that failed or any other status is false.
bool posted(const platform::HttpClient& client, std::string url, std::string body) {
    platform::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);
    const auto response = client.send(request);
    // The response is tested before its status is read. 204 counts as posted, 302 does not.
    return response && response->status >= 200 && response->status <= 299;
}

void send_report(const ServerPlayReport& report, const platform::Endpoints& endpoints) {
    // Leaves before an id is drawn or a client is made, so a server without a project costs no
    // request.
    if (is_blank(report.project_id)) return;
    const auto server_id = new_server_id();
    if (!server_id) return;
    // The session service takes the profile id without hyphens, so a copy is stripped: 36
    // characters become 32. The report itself stays unchanged.
    std::string profile = report.uuid;
    std::erase(profile, '-');

    platform::HttpClientOptions options;
    options.user_agent = "VexoraLauncher (" + std::string(vexora::build::kGitOrgUrl) + ")";
    options.total_timeout = kTimeLimit;
    const platform::HttpClient client(std::move(options));

    // The access token goes into this body only; the play below carries the project, the player's
    // name and the same server id.
    const bool joined = posted(client, endpoints.mojang_session + "/session/minecraft/join",
                               text_object({{"accessToken", report.access_token},
                                            {"selectedProfile", profile},
                                            {"serverId", *server_id}}));
    if (!joined) return;
    (void)posted(client, endpoints.modrinth_api + "/analytics/minecraft-server-play",
                 text_object({{"project_id", report.project_id},
                              {"username", report.username},
                              {"server_id", *server_id}}));
}

}  // namespace

std::expected<std::string, std::string> new_server_id() {
    auto id = uuid::v4();
    if (!id) return std::unexpected(std::move(id.error()));
    // The simple form has no hyphens, which gives the 32 digits.
    return id->simple();
}

void report_server_play(const ServerPlayReport& report, const platform::Endpoints& endpoints) {
    // The body of a detached thread: nothing may escape it, not even an allocation failure.
    try {
        // A failed random source or request comes back as a value and ends send_report early; the
        // catch is for what throws, such as std::bad_alloc.
        send_report(report, endpoints);
    } catch (const std::exception&) {
    }
}

}  // namespace vexora
