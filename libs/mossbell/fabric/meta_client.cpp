/*
 * Turns an API base and a path into one GET, and its answer into records, a yes or no, or a
 * FabricMetaError. The fetch functions all go through get, which cleans the address, builds a
 * client and sorts out transport failures and error statuses. Where records are wanted, decoded
 * then ties a reader's failure to the address that was sent. No state is kept here between calls,
 * so they may come in any order. The two renderings at the middle give the failures their plain
 * and their debug text.
 */
#include "mossbell/fabric/meta_client.hpp"

#include <fmt/format.h>

#include <chrono>

#include "mossbell/download/engine.hpp"

namespace mossbell {

namespace {

// Takes an unsigned char because plain char may be signed: a UTF-8 byte such as 0xC3 would then be
// negative and pass for a space.
bool c0_or_space(unsigned char c) { return c <= 0x20; }

// The address as a URL parser following the WHATWG URL Standard reads it for http(s): outer
// C0 controls and spaces trimmed, tabs and line breaks dropped, "\" a path separator, and the
// bytes of each percent-encode set (path, special query, fragment) percent-encoded. "/", "?"
// and "#" keep their meaning, so a "/" in a version adds a path segment. The versions are
// inserted as they are: nothing else is escaped.
std::string whatwg_address(std::string_view text) {
    while (!text.empty() && c0_or_space(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && c0_or_space(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string in;
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r') in += c;

    // The search for the path starts behind "://", since the scheme's own slashes would otherwise
    // be taken for it. What stands before the path, host and port, is copied unchanged.
    const std::size_t scheme = in.find("://");
    const std::size_t path =
        in.find_first_of("/\\?#", scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos) return in;
    std::string out = in.substr(0, path);
    // The state moves forward only, Path to Query to Fragment, so a second "?" in a query or a
    // second "#" in a fragment stays ordinary text.
    enum class State { Path, Query, Fragment } state = State::Path;
    for (std::size_t i = path; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (state == State::Path && c == '\\') {
            out += '/';
            continue;
        }
        if (state == State::Path && c == '?') {
            state = State::Query;
            out += '?';
            continue;
        }
        if (state != State::Fragment && c == '#') {
            state = State::Fragment;
            out += '#';
            continue;
        }
        // Works byte by byte: "1.20 é" in UTF-8 becomes "1.20%20%C3%A9". "%" is in none of the
        // sets, so an escape already present, such as "%20", is not encoded twice.
        bool encode = c < 0x20 || c > 0x7e || c == ' ' || c == '"' || c == '<' || c == '>';
        if (state == State::Path) encode = encode || c == '`' || c == '{' || c == '}';
        if (state == State::Query) encode = encode || c == '\'';
        if (state == State::Fragment) encode = encode || c == '`';
        if (encode) {
            out += fmt::format("%{:02X}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

struct Answer {
    std::string url;  // as sent
    std::string body;
};

// Steps 1 to 6 of every request: the whole body of an answer below 400 or from 600 up.
FabricMetaResult<Answer> get(std::string_view api, std::string_view path) {
    const platform::HttpClient client = fabric_meta_client();
    platform::HttpRequest request;
    request.url = whatwg_address(std::string(api) + std::string(path));
    request.headers = {{"Accept", "application/json"}};
    auto response = client.send(request);
    // The error paths copy the cleaned address and the success path moves it, so a caller sees the
    // address as sent in either case.
    if (!response)
        return std::unexpected(FabricMetaError{FabricMetaError::Kind::Request, request.url, 0,
                                               std::move(response.error().message)});
    if (response->status >= 400 && response->status <= 599)
        return std::unexpected(
            FabricMetaError{FabricMetaError::Kind::Status, request.url, response->status, {}});
    return Answer{std::move(request.url), std::move(response->body)};
}

template <class T>
FabricMetaResult<T> decoded(json::ReadResult<T> read, const Answer& answer) {
    if (read) return std::move(*read);
    return std::unexpected(
        FabricMetaError{FabricMetaError::Kind::Decode, answer.url, 0, read.error().to_string()});
}

std::string loader_path(std::string_view game) { return fmt::format("/versions/loader/{}", game); }

}  // namespace

std::string FabricMetaError::to_string() const {
    switch (kind) {
        case Kind::Status:
            return fmt::format("status {} from {}", status, url);
        case Kind::Decode:
            return fmt::format("{}: {}", url, message);
        // The client's text already names the method and address, so it is returned without a
        // prefix.
        case Kind::Request:
            break;
    }
    return message;
}

std::string ErrorRender<FabricMetaError>::debug(const FabricMetaError& e) {
    switch (e.kind) {
        case FabricMetaError::Kind::Status:
            return fmt::format("Status {{ code: {}, url: {} }}", e.status, debug_quoted(e.url));
        // The address is left out here, unlike in to_string; doubled braces in the formats print
        // single ones.
        case FabricMetaError::Kind::Decode:
            return fmt::format("Decode({})", debug_quoted(e.message));
        case FabricMetaError::Kind::Request:
            break;
    }
    return fmt::format("Request({})", debug_quoted(e.message));
}

platform::HttpClient fabric_meta_client() {
    // The options are copied, so the stall limit set below does not reach the client they come
    // from.
    platform::HttpClientOptions options = mossbell_http_client().options();
    options.stall_timeout = std::chrono::seconds(60);
    return platform::HttpClient(std::move(options));
}

FabricMetaResult<std::vector<Game>> fetch_fabric_game_versions(std::string_view api) {
    auto answer = get(api, "/versions/game");
    if (!answer) return std::unexpected(std::move(answer.error()));
    return decoded(read_game_versions(answer->body), *answer);
}

FabricMetaResult<std::vector<GameLoader>> fetch_fabric_loader_versions(std::string_view api,
                                                                       std::string_view game) {
    auto answer = get(api, loader_path(game));
    if (!answer) return std::unexpected(std::move(answer.error()));
    return decoded(read_loader_versions(answer->body), *answer);
}

FabricMetaResult<bool> fetch_fabric_has_loader_versions(std::string_view api,
                                                        std::string_view game) {
    auto answer = get(api, loader_path(game));
    if (!answer) return std::unexpected(std::move(answer.error()));
    // Compares bytes without reading JSON, so "[ ]" or an HTML page gives true and no Decode
    // failure can arise. A 404 comes back as the error above, not as false; callers tell it by
    // not_found().
    return answer->body != "[]";
}

FabricMetaResult<VersionMetadata> fetch_fabric_profile(std::string_view api, std::string_view game,
                                                       std::string_view loader) {
    auto answer = get(api, fmt::format("/versions/loader/{}/{}/profile/json", game, loader));
    if (!answer) return std::unexpected(std::move(answer.error()));
    return decoded(deserialize_VersionMetadata_body(answer->body), *answer);
}

}  // namespace mossbell
