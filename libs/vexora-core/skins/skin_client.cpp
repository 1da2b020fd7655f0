#include "vexora-core/skins/skin_client.hpp"

#include <fmt/format.h>

#include <chrono>
#include <utility>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/http_status.hpp"
#include "uuid/uuid.hpp"

namespace {

// The parts of the services' profile reply that are read; everything else is ignored.
struct ApiSkin {
    std::string state;
    std::string url;
    std::string variant;
};

struct ApiCape {
    std::string id;
    std::string state;
    std::string url;
    std::string alias;
};

struct ApiProfile {
    std::string id;
    std::string name;
    std::vector<ApiSkin> skins;
    std::vector<ApiCape> capes;
};

}  // namespace

template <>
struct json::Record<ApiSkin> {
    using T = ApiSkin;
    static constexpr std::string_view name = "ApiSkin";
    static constexpr auto fields =
        std::tuple{field("state", &T::state), field("url", &T::url), field("variant", &T::variant)};
};

template <>
struct json::Record<ApiCape> {
    using T = ApiCape;
    static constexpr std::string_view name = "ApiCape";
    static constexpr auto fields =
        std::tuple{field("id", &T::id, Presence::Required), field("state", &T::state),
                   field("url", &T::url), field("alias", &T::alias)};
};

template <>
struct json::Record<ApiProfile> {
    using T = ApiProfile;
    static constexpr std::string_view name = "ApiProfile";
    static constexpr auto fields = std::tuple{field("id", &T::id), field("name", &T::name),
                                              field("skins", &T::skins), field("capes", &T::capes)};
};

namespace vexora {

namespace {

constexpr std::string_view kProfile = "/minecraft/profile";
constexpr std::string_view kSkins = "/minecraft/profile/skins";
constexpr std::string_view kActiveCape = "/minecraft/profile/capes/active";

std::string services_url(const platform::Endpoints& endpoints, std::string_view path) {
    return endpoints.game_services + std::string(path);
}

platform::HttpHeader bearer(std::string_view token) {
    return {"Authorization", fmt::format("Bearer {}", token)};
}

// The status rule of every game-services call.
CoreResult<platform::HttpResponse> send_to_services(const platform::HttpRequest& request) {
    auto response = skins_http_client().send(request);
    if (!response) return std::unexpected(CoreError::remote(response.error().message));
    if (platform::is_success_status(response->status)) return std::move(*response);
    if (response->status == 401 || response->status == 403)
        return std::unexpected(CoreError::session_expired());
    return std::unexpected(CoreError::remote(
        fmt::format("minecraft services -> {}", platform::status_text(response->status))));
}

bool is_slim(std::string_view variant) {
    if (variant.size() != 4) return false;
    std::string lowered(variant);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered == "slim";
}

SkinProfile profile_view(ApiProfile api) {
    const ApiSkin* current = nullptr;
    for (const auto& skin : api.skins)
        if (skin.state == "ACTIVE") {
            current = &skin;
            break;
        }
    if (current == nullptr && !api.skins.empty()) current = &api.skins.front();

    SkinProfile out;
    out.id = std::move(api.id);
    out.name = std::move(api.name);
    if (current != nullptr && !current->url.empty()) out.skin_url = https_url(current->url);
    out.model = current != nullptr && is_slim(current->variant) ? "slim" : "classic";
    for (auto& cape : api.capes) {
        std::string name = cape.alias.empty() ? cape.id : std::move(cape.alias);
        out.capes.push_back(
            {std::move(cape.id), std::move(name), https_url(cape.url), cape.state == "ACTIVE"});
    }
    return out;
}

// Two parts, variant then file, under a boundary drawn afresh for every upload.
CoreResult<std::pair<std::string, std::string>> skin_form(const std::vector<std::uint8_t>& png,
                                                          std::string_view variant) {
    auto random = uuid::v4();
    if (!random)
        return std::unexpected(
            CoreError::remote(fmt::format("multipart boundary: {}", random.error())));
    const std::string boundary = "----VexoraLauncherBoundary" + random->simple();
    std::string body;
    body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"variant\"\r\n\r\n{}\r\n",
                        boundary, variant);
    body += fmt::format(
        "--{}\r\nContent-Disposition: form-data; name=\"file\"; filename=\"skin.png\"\r\n"
        "Content-Type: image/png\r\n\r\n",
        boundary);
    body.append(png.begin(), png.end());
    body += fmt::format("\r\n--{}--\r\n", boundary);
    return std::pair{fmt::format("multipart/form-data; boundary={}", boundary), std::move(body)};
}

}  // namespace

std::string serialize_SkinProfile(const SkinProfile& profile) {
    return json::to_text(profile, json::Layout::Compact);
}

platform::HttpClient skins_http_client() {
    platform::HttpClientOptions options;
    options.user_agent = "VexoraLauncher";
    options.stall_timeout = std::chrono::seconds(30);
    options.total_timeout = std::chrono::seconds(60);
    return platform::HttpClient(std::move(options));
}

CoreResult<SkinProfile> fetch_skin_profile(const platform::Endpoints& endpoints,
                                           std::string_view access_token) {
    auto response = send_to_services({.method = "GET",
                                      .url = services_url(endpoints, kProfile),
                                      .headers = {bearer(access_token)},
                                      .body = {}});
    if (!response) return std::unexpected(std::move(response.error()));
    auto api =
        json::read_text<ApiProfile>(response->body, json::text_options(json::ReaderKind::Body));
    if (!api)
        return std::unexpected(
            CoreError::remote(fmt::format("decode profile: {}", api.error().to_string())));
    return profile_view(std::move(*api));
}

CoreResult<void> upload_skin(const platform::Endpoints& endpoints, std::string_view access_token,
                             const std::vector<std::uint8_t>& png, std::string_view model) {
    auto form = skin_form(png, model == "slim" ? "slim" : "classic");
    if (!form) return std::unexpected(std::move(form.error()));
    auto response = send_to_services(
        {.method = "POST",
         .url = services_url(endpoints, kSkins),
         .headers = {bearer(access_token), {"Content-Type", std::move(form->first)}},
         .body = std::move(form->second)});
    if (!response) return std::unexpected(std::move(response.error()));
    return {};
}

CoreResult<void> set_active_cape(const platform::Endpoints& endpoints,
                                 std::string_view access_token,
                                 const std::optional<std::string>& cape_id) {
    platform::HttpRequest request{.method = "DELETE",
                                  .url = services_url(endpoints, kActiveCape),
                                  .headers = {bearer(access_token)},
                                  .body = {}};
    if (cape_id) {
        request.method = "PUT";
        request.headers.push_back({"Content-Type", "application/json"});
        std::string id_text = json::to_text(*cape_id, json::Layout::Compact);
        request.body = fmt::format("{{\"capeId\":{}}}", id_text);
    }
    auto response = send_to_services(request);
    if (!response) return std::unexpected(std::move(response.error()));
    return {};
}

CoreResult<void> upload_skin_and_cape(const platform::Endpoints& endpoints,
                                      std::string_view access_token,
                                      const std::vector<std::uint8_t>& png, std::string_view model,
                                      const std::optional<std::string>& cape_id) {
    if (auto uploaded = upload_skin(endpoints, access_token, png, model); !uploaded)
        return uploaded;
    return set_active_cape(endpoints, access_token, cape_id);
}

CoreResult<std::vector<std::uint8_t>> download_skin_texture(const std::string& url) {
    // The client itself refuses every scheme but http and https, before any byte is read.
    auto response =
        skins_http_client().send({.method = "GET", .url = url, .headers = {}, .body = {}});
    if (!response) return std::unexpected(CoreError::remote(response.error().message));
    if (!platform::is_success_status(response->status))
        return std::unexpected(CoreError::remote(
            fmt::format("texture -> {}", platform::status_text(response->status))));
    return std::vector<std::uint8_t>(response->body.begin(), response->body.end());
}

std::string https_url(std::string_view url) {
    constexpr std::string_view plain = "http://";
    if (!url.starts_with(plain)) return std::string(url);
    return "https://" + std::string(url.substr(plain.size()));
}

}  // namespace vexora
