#include "vexora-core/git_hosts/rest_forge.hpp"

#include <fmt/format.h>

#include "platform/http_status.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"

namespace vexora {

RestForge::RestForge(platform::Endpoints endpoints,
                     std::shared_ptr<const platform::HttpClient> http)
    : endpoints_(std::move(endpoints)), http_(std::move(http)) {}

CoreResult<bool> RestForge::repo_exists(std::string_view token, std::string_view owner,
                                        std::string_view repo) const {
    auto response = forge_request(http_.get(), api_request(token, repo_api_url(owner, repo)));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status == 200) return true;
    if (response->status == 404) return false;
    return std::unexpected(CoreError::remote(
        fmt::format("{} {} checking repo", forge_display_name(kind()), response->status)));
}

std::string RestForge::web_url(std::string_view owner, std::string_view repo) const {
    return fmt::format("{}/{}/{}", web_base(), owner, repo);
}

std::string RestForge::clone_url(std::string_view owner, std::string_view repo) const {
    return fmt::format("{}/{}/{}.git", web_base(), owner, repo);
}

platform::HttpRequest RestForge::api_request(std::string_view token, std::string url) const {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers = headers(token);
    return request;
}

platform::HttpRequest RestForge::api_post(std::string_view token, std::string url,
                                          std::string body) const {
    platform::HttpRequest request = api_request(token, std::move(url));
    request.method = "POST";
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = std::move(body);
    return request;
}

CoreResult<std::string> RestForge::successful_body(platform::HttpRequest request) const {
    auto response = forge_request(http_.get(), std::move(request));
    if (!response) return std::unexpected(std::move(response.error()));
    if (platform::is_success_status(response->status)) return std::move(response->body);
    std::string message = response->body;
    if (auto value = json::parse_value(response->body);
        value && value->kind() == json::Value::Kind::Object) {
        if (auto said = error_message(*value)) message = std::move(*said);
    }
    return std::unexpected(
        CoreError::remote(fmt::format("{} {}: {}", forge_display_name(kind()),
                                      platform::status_text(response->status), message)));
}

CoreResult<json::Value> RestForge::read_value(platform::HttpRequest request) const {
    auto body = successful_body(std::move(request));
    if (!body) return std::unexpected(std::move(body.error()));
    auto value = json::parse_value(*body);
    if (!value)
        return std::unexpected(
            CoreError::serialization(fmt::format("{} response", forge_key(kind())), value.error()));
    return std::move(*value);
}

const json::Value* member_of(const json::Value& object, std::string_view key,
                             json::Value::Kind kind) {
    if (object.kind() != json::Value::Kind::Object) return nullptr;
    const json::Value* member = object.find(key);
    return member != nullptr && member->kind() == kind ? member : nullptr;
}

}  // namespace vexora
