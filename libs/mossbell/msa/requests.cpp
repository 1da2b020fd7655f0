#include "mossbell/msa/requests.hpp"

#include <fmt/format.h>

#include <array>

namespace mossbell {

AuthError internal(RequestFailed e) {
    return AuthError{AuthError::Internal{AnyError(std::move(e))}};
}
AuthError internal(DecodeFailed e) {
    return AuthError{AuthError::Internal{AnyError(std::move(e))}};
}

AuthError invalid_status(long status) {
    return AuthError{AuthError::InvalidStatus{static_cast<std::uint16_t>(status)}};
}

std::string without_values(std::string_view message) {
    struct Kind {
        std::string_view found;  // as the reader describes a value, up to its opening quote
        char close;
        std::string_view kind;
    };
    static constexpr std::array<Kind, 4> kinds{{{"string \"", '"', "a string"},
                                                {"integer `", '`', "an integer"},
                                                {"floating point `", '`', "a number"},
                                                {"boolean `", '`', "a boolean"}}};
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        bool replaced = false;
        for (const Kind& k : kinds) {
            if (message.substr(i).starts_with(k.found)) {
                std::size_t j = i + k.found.size();
                while (j < message.size() && message[j] != k.close) j += message[j] == '\\' ? 2 : 1;
                out += k.kind;
                i = j + 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += message[i++];
    }
    return out;
}

namespace {

std::expected<platform::HttpResponse, AuthError> send(const platform::HttpClient& client,
                                                      const platform::HttpRequest& request) {
    auto response = client.send(request);
    if (!response)
        return std::unexpected(internal(RequestFailed{std::move(response.error().message)}));
    return std::move(*response);
}

}  // namespace

std::expected<platform::HttpResponse, AuthError> post(const platform::HttpClient& client,
                                                      std::string url,
                                                      std::string_view content_type,
                                                      std::string body) {
    platform::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = {{"Content-Type", std::string(content_type)}};
    request.body = std::move(body);
    return send(client, request);
}

std::expected<platform::HttpResponse, AuthError> get(const platform::HttpClient& client,
                                                     std::string url,
                                                     std::vector<platform::HttpHeader> headers) {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return send(client, request);
}

}  // namespace mossbell
