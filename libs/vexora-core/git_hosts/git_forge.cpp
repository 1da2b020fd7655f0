#include "vexora-core/git_hosts/git_forge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/unicode_space.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"
#include "vexora-core/git_hosts/rest_forge.hpp"

namespace vexora {

namespace {

std::string_view without_scheme(std::string_view base) {
    const auto at = base.find("://");
    return at == std::string_view::npos ? base : base.substr(at + 3);
}

// An address literal has no labels to drop: 127.0.0.1 is not a name under "0.0.1".
bool is_address_literal(std::string_view host) {
    if (host.starts_with('[')) return true;
    return !host.empty() &&
           std::ranges::all_of(host, [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string_view forge_key(ForgeProvider provider) {
    return provider == ForgeProvider::GitLab ? "gitlab" : "github";
}

std::string_view forge_display_name(ForgeProvider provider) {
    return provider == ForgeProvider::GitLab ? "GitLab" : "GitHub";
}

std::expected<ForgeProvider, std::string> parse_forge_provider(std::string_view text) {
    std::string key(platform::trim_unicode_space(text));
    std::ranges::transform(key, key.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    if (key == "github") return ForgeProvider::GitHub;
    if (key == "gitlab") return ForgeProvider::GitLab;
    return std::unexpected(fmt::format("unknown git provider: {}", text));
}

std::string github_web_host(const platform::Endpoints& endpoints) {
    return std::string(without_scheme(endpoints.github_web));
}

std::string gitlab_web_host(const platform::Endpoints& endpoints) {
    return std::string(without_scheme(endpoints.gitlab_web));
}

std::string github_raw_domain(const platform::Endpoints& endpoints) {
    std::string_view authority = without_scheme(endpoints.github_raw);
    authority = authority.substr(0, authority.find('/'));
    std::string_view host = authority;
    std::string_view port;
    if (!authority.starts_with('[')) {
        if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon);
        }
    }
    if (is_address_literal(host) || std::ranges::count(host, '.') < 2)
        return std::string(authority);
    return std::string(host.substr(host.find('.') + 1)) + std::string(port);
}

std::optional<ForgeProvider> forge_of_url(const platform::Endpoints& endpoints,
                                          std::string_view url) {
    if (make_github_forge(endpoints, nullptr)->matches_host(url)) return ForgeProvider::GitHub;
    if (make_gitlab_forge(endpoints, nullptr)->matches_host(url)) return ForgeProvider::GitLab;
    return std::nullopt;
}

std::unique_ptr<GitForge> make_forge(ForgeProvider provider, platform::Endpoints endpoints,
                                     std::shared_ptr<const platform::HttpClient> http) {
    if (provider == ForgeProvider::GitLab) {
        return make_gitlab_forge(std::move(endpoints), std::move(http));
    }
    return make_github_forge(std::move(endpoints), std::move(http));
}

std::unique_ptr<GitForge> make_forge(ForgeProvider provider, const CoreContext& context,
                                     const platform::Endpoints& endpoints) {
    return make_forge(provider, endpoints, forge_http_client(context));
}

}  // namespace vexora
