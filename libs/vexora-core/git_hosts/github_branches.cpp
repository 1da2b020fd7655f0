#include "vexora-core/git_hosts/github_branches.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "json/value.hpp"
#include "modplatform/client/http_client.hpp"
#include "modplatform/error/pack_error.hpp"
#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/packwiz_error.hpp"

namespace vexora {

namespace {

CoreError network_error(std::string text) {
    return core_error_from_packwiz(modplatform::PackwizError::network(std::move(text)));
}

CoreError not_a_repo(std::string_view repo) {
    return network_error(fmt::format("not a GitHub repo URL: {}", repo));
}

// The base with its https scheme turned into http, as users paste old addresses.
std::string plain_http(std::string_view base) {
    constexpr std::string_view https = "https://";
    if (base.starts_with(https)) return "http://" + std::string(base.substr(https.size()));
    return std::string(base);
}

// The base without its scheme: github.com for https://github.com.
std::string without_scheme(std::string_view base) {
    const auto at = base.find("://");
    return std::string(at == std::string_view::npos ? base : base.substr(at + 3));
}

std::vector<std::string> split_slash(std::string_view text) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const auto slash = text.find('/', start);
        segments.emplace_back(
            text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) return segments;
        start = slash + 1;
    }
}

std::string_view trim_slashes(std::string_view text) {
    while (text.starts_with('/')) text.remove_prefix(1);
    while (text.ends_with('/')) text.remove_suffix(1);
    return text;
}

// Only the first page is asked for, and a host that ignores per_page is held to it as well.
constexpr std::size_t kMaxBranches = 100;

std::vector<std::string> branch_names(const json::Value& answer) {
    std::vector<std::string> names;
    if (answer.kind() != json::Value::Kind::Array) return names;
    const auto elements = answer.items();
    for (const json::Value& element : elements.first(std::min(elements.size(), kMaxBranches))) {
        if (element.kind() != json::Value::Kind::Object) continue;
        const json::Value* name = element.find("name");
        if (name != nullptr && name->kind() == json::Value::Kind::String)
            names.push_back(name->as_string());
    }
    return names;
}

// A plain GET whose body is not read: only whether it answered 2xx counts.
bool probe(const modplatform::PackwizClient& client, const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    platform::HttpStream stream;
    stream.on_head = [](const platform::HttpHead&) { return false; };
    stream.on_data = [](std::string_view) { return false; };
    auto end = client.client.stream(request, stream);
    return end && platform::is_success_status(end->head.status);
}

}  // namespace

CoreResult<GithubPackAddress> parse_github_pack_address(const platform::Endpoints& endpoints,
                                                        std::string_view repo) {
    const std::string_view text = platform::trim_unicode_space(repo);
    const std::array<std::string, 5> prefixes{
        endpoints.github_web + "/",
        plain_http(endpoints.github_web) + "/",
        without_scheme(endpoints.github_web) + "/",
        endpoints.github_raw + "/",
        plain_http(endpoints.github_raw) + "/",
    };
    std::string_view rest;
    bool matched = false;
    for (const std::string& prefix : prefixes) {
        if (text.starts_with(prefix)) {
            rest = text.substr(prefix.size());
            matched = true;
            break;
        }
    }
    if (!matched) return std::unexpected(not_a_repo(repo));

    std::vector<std::string> segments = split_slash(rest);
    if (segments.size() < 2) return std::unexpected(not_a_repo(repo));
    GithubPackAddress address{.owner = segments[0], .repo = segments[1], .tail = std::nullopt};
    while (address.repo.ends_with(".git")) address.repo.resize(address.repo.size() - 4);
    if (address.repo.empty()) return std::unexpected(not_a_repo(repo));

    if (segments.size() > 2) {
        std::size_t first = 2;
        if ((segments[first] == "tree" || segments[first] == "blob") && segments.size() > first + 1)
            ++first;
        std::string tail;
        for (std::size_t i = first; i < segments.size(); ++i) {
            if (i > first) tail += '/';
            tail += segments[i];
        }
        address.tail = std::move(tail);
    }
    return address;
}

std::string pack_path_prefix(const std::optional<std::string>& tail,
                             const std::vector<std::string>& branches) {
    if (!tail || tail->empty()) return {};
    std::string_view path = trim_slashes(*tail);
    constexpr std::string_view pack_file = "/pack.toml";
    if (path.ends_with(pack_file)) path.remove_suffix(pack_file.size());

    const std::string* longest = nullptr;
    for (const std::string& branch : branches) {
        const bool names_it =
            path == branch ||
            (path.starts_with(branch) && path.size() > branch.size() && path[branch.size()] == '/');
        if (names_it && (longest == nullptr || branch.size() > longest->size())) longest = &branch;
    }
    std::string_view sub;
    if (longest != nullptr) {
        sub = path.substr(longest->size());
    } else if (const auto slash = path.find('/'); slash != std::string_view::npos) {
        sub = path.substr(slash + 1);
    }
    sub = trim_slashes(sub);
    return sub.empty() ? std::string() : std::string(sub) + "/";
}

CoreResult<std::vector<PackBranch>> list_github_pack_branches(const platform::Endpoints& endpoints,
                                                              std::string_view repo) {
    auto address = parse_github_pack_address(endpoints, repo);
    if (!address) return std::unexpected(address.error());

    const modplatform::PackwizClient client = modplatform::build_http_client();
    platform::HttpRequest request;
    request.url = fmt::format("{}/repos/{}/{}/branches?per_page=100", endpoints.github_api,
                              address->owner, address->repo);
    request.headers.push_back({"Accept", "application/vnd.github+json"});
    auto response = client.client.send(request);
    if (!response) return std::unexpected(network_error(std::move(response.error().message)));
    if (!platform::is_success_status(response->status)) {
        return std::unexpected(network_error(fmt::format("GitHub branches {} -> {}", request.url,
                                                         platform::status_text(response->status))));
    }
    auto answer = json::parse_value(response->body);
    if (!answer) return std::unexpected(network_error(answer.error().to_string()));
    std::vector<std::string> names = branch_names(*answer);

    const std::string prefix = pack_path_prefix(address->tail, names);
    std::vector<PackBranch> found;
    for (std::string& name : names) {
        std::string url = fmt::format("{}/{}/{}/{}/{}pack.toml", endpoints.github_raw,
                                      address->owner, address->repo, name, prefix);
        if (probe(client, url)) found.push_back({std::move(name), std::move(url)});
    }
    return found;
}

}  // namespace vexora
