#pragma once
// The launcher's HTTP client on libcurl: http and https only, plain http only to a loopback
// host on every hop (the rule of Endpoints), redirects followed (at most 10 by default, never
// from https to http), HTTP/2 where the server offers it, compressed bodies accepted.
// Copies share one connection pool, DNS cache and TLS sessions, and may be used from several
// threads at once. A request runs on the calling thread.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_body_source.hpp"

namespace platform {

// What send() keeps of a body unless told otherwise, and the most bytes of a document read out
// of an archive: far above any document the launcher reads into memory, far below what would
// hurt the process.
inline constexpr std::uint64_t kDefaultBodyLimit = 16 * 1024 * 1024;

struct HttpClientOptions {
    std::string user_agent;                                    // sent on every request
    std::chrono::milliseconds connect_timeout{0};              // 0: the library's own
    std::chrono::milliseconds total_timeout{0};                // a whole request; 0: none
    std::vector<std::pair<std::string, std::string>> headers;  // sent on every request
    // Gives up once fewer than stall_speed bytes a second have arrived for this long (whole
    // seconds, libcurl's low-speed check); 0: never. Bounds a server that accepts and then
    // stays silent, or trickles. At a stall_speed of 1, only silence stalls.
    std::chrono::seconds stall_timeout{0};
    std::uint32_t stall_speed = 1;
    long max_redirects = 10;  // redirects followed before the request fails
    // The most body bytes send() collects (see HttpRequest::body_limit).
    std::uint64_t body_limit = kDefaultBodyLimit;
    // Fixed addresses for names, in libcurl's resolve form "host:port:address", so that a test
    // can give a name to 127.0.0.1. Hosts are still judged by their names.
    std::vector<std::string> resolve = {};
};

struct HttpHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct HttpRequest {
    std::string method = "GET";  // "GET", "POST", "PUT" or "DELETE"
    std::string url;
    std::vector<HttpHeader> headers;  // appended after the client's
    std::string body{};               // sent with POST and PUT
    // False: a redirect answer is given as it came, for a caller that decides itself where
    // a request carrying credentials may go.
    bool follow_redirects = true;
    // The most body bytes this request takes in, as they arrive; for send() it replaces the
    // client's body_limit, stream() holds to it only when it is set. A 2xx body that passes it
    // fails ("the body exceeds the limit of N bytes"); any other answer's body, read for its
    // diagnosis only, is cut there and the answer stands.
    std::optional<std::uint64_t> body_limit = std::nullopt;
    // Sent with POST and PUT in place of `body`, made as it goes out.
    std::optional<HttpBodySource> body_source = std::nullopt;
};

struct HttpResponse {
    long status = 0;
    std::vector<HttpHeader> headers;  // of the last response after redirects, in order
    std::string body;
    std::string effective_url;  // after redirects

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

// A request that got no HTTP answer: an address that does not parse, a refused header value,
// a connection, TLS or time-out failure. The text says what and where.
struct HttpError {
    std::string message;
    int code = 0;  // the libcurl code; 0 when the request never reached libcurl
};

// What a streamed answer's receiver learns before its body.
struct HttpHead {
    long status = 0;
    std::vector<HttpHeader> headers;
    // The body length the server announced, when it did and the body arrives as sent.
    std::optional<std::uint64_t> length;
};

// The receiver of a streamed answer. Either function answering false stops the transfer,
// which then ends without error as `stopped`. Exceptions they throw end it with their text.
struct HttpStream {
    std::function<bool(const HttpHead&)> on_head;   // once, before any body byte
    std::function<bool(std::string_view)> on_data;  // each chunk as it arrives
    std::size_t buffer_size = 64 * 1024;            // the largest chunk
};

struct HttpStreamEnd {
    HttpHead head;
    bool stopped = false;
    HttpResponse response;  // send(): the whole answer; stream(): without the body
};

// Why a handle set up by HttpClient::configure ended with libcurl's `code`, when the cause was
// a hop to plain http on a host that is not loopback: the text naming the refused address.
// Nothing for any other end. Asking again cannot mend such a refusal.
std::optional<std::string> refused_hop(void* easy, int code);

// The same refusal for an address before any connection is made: nothing when it may go.
std::optional<std::string> refused_address(const std::string& url);

// A header value with a byte below 32 other than tab, or 127, is refused before anything is
// sent; the error names the header.
std::optional<HttpError> check_header_value(std::string_view name, std::string_view value);

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});

    const HttpClientOptions& options() const;

    // Sends the request and reads the whole answer into memory; for documents, not downloads.
    std::expected<HttpResponse, HttpError> send(const HttpRequest& request) const;

    // Sends the request and hands the answer to `stream` as it arrives; for downloads that
    // report progress or may be stopped between reads. A transfer that fails after the head
    // (a broken connection, a body shorter than announced) is an HttpError.
    std::expected<HttpStreamEnd, HttpError> stream(const HttpRequest& request,
                                                   const HttpStream& stream) const;

    // Applies the client's options, protocol and redirect policy and shared caches to an easy
    // handle (CURL*) that the caller drives itself, as the download engine's multi loop does.
    // `url` is the address the handle will fetch (its scheme decides the redirect policy).
    // Sets the User-Agent, time-outs, protocols, redirects, HTTP version, accepted encodings,
    // NOSIGNAL, the size of the shared pool, the resolve list, the share handle and the check
    // of each hop's address (the pre-request callback); the address, the other callbacks and
    // the header list (header_lines) are the caller's. A copy of this client must outlive the
    // handle. A transfer that ends on a refused hop is told by refused_hop.
    void configure(void* easy, std::string_view url) const;

    // The client's headers followed by `extra`, each a line in the form libcurl's header
    // list takes ("Name: value", "Name;" for an empty value); an error naming the first
    // header whose name or value is refused.
    std::expected<std::vector<std::string>, HttpError> header_lines(
        const std::vector<HttpHeader>& extra = {}) const;

private:
    std::expected<HttpStreamEnd, HttpError> transfer(const HttpRequest& request,
                                                     const HttpStream* stream) const;

    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
