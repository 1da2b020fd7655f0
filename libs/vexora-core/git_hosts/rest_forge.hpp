#pragma once
// What the GitHub and GitLab clients share: the endpoints and the git-host HTTP client, API
// answers read with the host's error wording, the existence check and the web and clone
// addresses. Each host gives its headers, repository address, web base and error message.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"

namespace vexora {

class RestForge : public GitForge {
public:
    RestForge(platform::Endpoints endpoints, std::shared_ptr<const platform::HttpClient> http);

    CoreResult<bool> repo_exists(std::string_view token, std::string_view owner,
                                 std::string_view repo) const final;
    std::string web_url(std::string_view owner, std::string_view repo) const final;
    std::string clone_url(std::string_view owner, std::string_view repo) const final;

protected:
    const platform::Endpoints& endpoints() const { return endpoints_; }
    // A GET of `url` with the token and the host's headers.
    platform::HttpRequest api_request(std::string_view token, std::string url) const;
    // A POST of the JSON text `body` to `url`, likewise.
    platform::HttpRequest api_post(std::string_view token, std::string url, std::string body) const;
    // The body of a 2xx answer. Otherwise the request's Remote error, or Remote "{host}
    // {status}: {message}" with the host's message of a JSON object answer, else the body.
    CoreResult<std::string> successful_body(platform::HttpRequest request) const;
    // That body as a JSON value; Serialization "{github|gitlab} response" when it is not JSON.
    CoreResult<json::Value> read_value(platform::HttpRequest request) const;

private:
    // The token's header first.
    virtual std::vector<platform::HttpHeader> headers(std::string_view token) const = 0;
    // The API address of a repository.
    virtual std::string repo_api_url(std::string_view owner, std::string_view repo) const = 0;
    // The base of the web and clone addresses.
    virtual const std::string& web_base() const = 0;
    // The message of an error answer's JSON object; nothing shows the whole body.
    virtual std::optional<std::string> error_message(const json::Value& answer) const = 0;

    platform::Endpoints endpoints_;
    std::shared_ptr<const platform::HttpClient> http_;
};

// The clients of the two hosts, each in a file of its own; make_forge chooses between them.
// `http` is the git-host client; without one the requests fail as Remote.
std::unique_ptr<GitForge> make_github_forge(platform::Endpoints endpoints,
                                            std::shared_ptr<const platform::HttpClient> http);
std::unique_ptr<GitForge> make_gitlab_forge(platform::Endpoints endpoints,
                                            std::shared_ptr<const platform::HttpClient> http);

// The member `key` of an API answer's object when it has this kind; null otherwise and for a
// non-object.
const json::Value* member_of(const json::Value& object, std::string_view key,
                             json::Value::Kind kind);

}  // namespace vexora
