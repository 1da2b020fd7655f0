#pragma once
// How the sign-in's steps send their requests and read their replies: the WHATWG form
// serializer, JSON and form POSTs, and reply decoding into Internal errors that never carry a
// value from the reply (a token may sit in any of them).

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/codec.hpp"
#include "mossbell/msa/auth_error.hpp"
#include "platform/http_client.hpp"

namespace mossbell {

// A request that got no HTTP answer, inside Internal: Request("<the client's text>").
struct RequestFailed {
    std::string message;
};
template <>
struct ErrorRender<RequestFailed> {
    static std::string text(const RequestFailed& e) { return e.message; }
    static std::string debug(const RequestFailed& e) {
        return "Request(" + debug_quoted(e.message) + ")";
    }
};

// A reply or token that is not what was expected, inside Internal: the record and the fault,
// Decode { what: "struct MsTokenSuccess", message: "missing field `scope` at line 1 column 9" }.
struct DecodeFailed {
    std::string what;
    std::string message;
};
template <>
struct ErrorRender<DecodeFailed> {
    static std::string text(const DecodeFailed& e) { return e.what + ": " + e.message; }
    static std::string debug(const DecodeFailed& e) {
        return "Decode { what: " + debug_quoted(e.what) + ", message: " + debug_quoted(e.message) +
               " }";
    }
};

AuthError internal(RequestFailed e);
AuthError internal(DecodeFailed e);

// The reader's message with every value it quotes replaced by its kind ("a string",
// "an integer", ...): keys and positions stay, values go.
std::string without_values(std::string_view message);

// POSTs with the Content-Type given; Internal(Request) when no answer arrives.
std::expected<platform::HttpResponse, AuthError> post(const platform::HttpClient& client,
                                                      std::string url,
                                                      std::string_view content_type,
                                                      std::string body);
std::expected<platform::HttpResponse, AuthError> get(const platform::HttpClient& client,
                                                     std::string url,
                                                     std::vector<platform::HttpHeader> headers);

AuthError invalid_status(long status);

// The whole body as one record T (only white space after it); Internal(Decode) otherwise.
template <class T>
std::expected<T, AuthError> decode_reply(std::string_view body) {
    auto read = json::read_text<T>(body, json::TextOptions{.track_path = true});
    if (!read) {
        return std::unexpected(internal(
            DecodeFailed{json::record_expecting<T>(), without_values(read.error().to_string())}));
    }
    return std::move(*read);
}

}  // namespace mossbell
