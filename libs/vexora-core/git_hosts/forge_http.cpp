#include "vexora-core/git_hosts/forge_http.hpp"

#include <algorithm>
#include <cctype>

#include "vexora-core/core/core_context.hpp"

namespace vexora {

namespace {

constexpr int kMaxRedirects = 10;

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address a Location header points to, resolved against the address that answered.
std::string resolve_location(std::string_view from, std::string_view location) {
    if (location.find("://") != std::string_view::npos) return std::string(location);
    const auto scheme_end = from.find("://");
    if (scheme_end == std::string_view::npos) return {};
    if (location.starts_with("//"))
        return std::string(from.substr(0, scheme_end + 1)) + std::string(location);
    const auto path_start = from.find_first_of("/?#", scheme_end + 3);
    const std::string_view origin = from.substr(0, path_start);
    if (location.starts_with('/')) return std::string(origin) + std::string(location);
    std::string_view path =
        path_start == std::string_view::npos ? std::string_view("/") : from.substr(path_start);
    path = path.substr(0, path.find_first_of("?#"));
    if (!path.starts_with('/')) path = "/";
    return std::string(origin) + std::string(path.substr(0, path.rfind('/') + 1)) +
           std::string(location);
}

}  // namespace

platform::HttpClientOptions forge_http_options() {
    platform::HttpClientOptions options;
    options.total_timeout = std::chrono::seconds(60);
    options.connect_timeout = std::chrono::seconds(15);
    return options;
}

std::shared_ptr<const platform::HttpClient> forge_http_client(const CoreContext& context) {
    return context.forge_http->with([](std::shared_ptr<const platform::HttpClient>& slot) {
        if (!slot) slot = std::make_shared<const platform::HttpClient>(forge_http_options());
        return slot;
    });
}

std::string url_origin(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return {};
    const std::string scheme = lower(url.substr(0, scheme_end));
    if (scheme != "http" && scheme != "https") return {};
    std::string_view authority = url.substr(scheme_end + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    std::string_view host = authority;
    std::string_view port;
    const auto bracket = authority.rfind(']');
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (port.empty()) port = scheme == "https" ? "443" : "80";
    return scheme + "://" + lower(host) + ":" + std::string(port);
}

std::expected<platform::HttpResponse, platform::HttpError> forge_send(
    const platform::HttpClient& client, platform::HttpRequest request) {
    request.follow_redirects = false;
    const std::string origin = url_origin(request.url);
    for (int hop = 0;; ++hop) {
        auto response = client.send(request);
        if (!response || !is_redirect(response->status) || hop >= kMaxRedirects) return response;
        const auto location = response->header("Location");
        if (!location) return response;
        std::string next = resolve_location(request.url, *location);
        if (origin.empty() || url_origin(next) != origin) return response;
        if (response->status == 303 || (request.method == "POST" && response->status <= 302)) {
            request.method = "GET";
            request.body.clear();
            std::erase_if(request.headers, [](const platform::HttpHeader& h) {
                return lower(h.name) == "content-type";
            });
        }
        request.url = std::move(next);
    }
}

CoreResult<platform::HttpResponse> forge_request(const platform::HttpClient* client,
                                                 platform::HttpRequest request) {
    if (client == nullptr)
        return std::unexpected(CoreError::remote("no HTTP client for the git host"));
    auto response = forge_send(*client, std::move(request));
    if (!response) return std::unexpected(CoreError::remote(std::move(response.error().message)));
    return std::move(*response);
}

}  // namespace vexora
