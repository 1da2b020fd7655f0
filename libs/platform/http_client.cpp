#include "platform/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <span>
#include <utility>

#include "platform/endpoints.hpp"

namespace platform {
namespace {

// Idle connections the shared pool keeps, and idle handles a client holds. libcurl's default
// of 5 per request would bound the pool all copies share: with more requests in parallel most
// connections would be closed as they came back, and the next request would open a new one.
constexpr long kPooledConnections = 64;

void global_init_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool is_https(std::string_view url) {
    constexpr std::string_view prefix = "https://";
    return url.size() >= prefix.size() && equal_ignoring_case(url.substr(0, prefix.size()), prefix);
}

// RFC 9110 token characters: anything else in a name would let it smuggle a second header.
bool is_token_char(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<HttpError> check_header_name(std::string_view name) {
    if (name.empty()) {
        return HttpError{"refused header with an empty name", 0};
    }
    for (const unsigned char c : name) {
        if (!is_token_char(c)) {
            return HttpError{"refused header '" + std::string(name) +
                                 "': its name holds a character a header name cannot",
                             0};
        }
    }
    return std::nullopt;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The address of a hop as an error may show it: without credentials, query or fragment,
// which can carry tokens.
std::string shown_address(CURLU* url, const char* as_given) {
    curl_url_set(url, CURLUPART_USER, nullptr, 0);
    curl_url_set(url, CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(url, CURLUPART_QUERY, nullptr, 0);
    curl_url_set(url, CURLUPART_FRAGMENT, nullptr, 0);
    char* text = nullptr;
    if (curl_url_get(url, CURLUPART_URL, &text, 0) != CURLUE_OK) return as_given;
    std::string shown(text);
    curl_free(text);
    return shown;
}

// The refusal of a hop to `address` under the rule of Endpoints, or nothing when it may go.
std::optional<std::string> hop_refusal(const char* address) {
    if (address == nullptr) return "refused a hop without an address";
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address, 0) != CURLUE_OK) {
        return "refused " + std::string(address) + ": the address does not parse";
    }
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(url.get(), CURLUPART_HOST, &host, 0);
    const bool refused = scheme == nullptr || host == nullptr ||
                         (std::string_view(scheme) == "http" && !is_loopback_host(host));
    curl_free(scheme);
    curl_free(host);
    if (!refused) return std::nullopt;
    return "refused " + shown_address(url.get(), address) +
           ": plain http goes to loopback hosts only";
}

// Called before each request goes out, on every hop, once its connection stands (new or
// reused): the place to judge a redirect's target before anything is sent to it.
int check_hop(void* easy, char*, char*, int, int) {
    char* address = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_EFFECTIVE_URL, &address);
    return hop_refusal(address) ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

// Called once per header line of every response on the way, redirects and 1xx answers
// included; a status line starts a new response, so only the last one's headers remain.
size_t collect_header(char* data, size_t size, size_t count, void* user) {
    auto& headers = *static_cast<std::vector<HttpHeader>*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        headers.clear();
        return size * count;
    }
    const std::string_view content = trim(line);
    if (content.empty()) {
        return size * count;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
        // An obsolete folded line continues the previous value.
        headers.back().value += ' ';
        headers.back().value += content;
        return size * count;
    }
    const auto colon = content.find(':');
    if (colon == std::string_view::npos) {
        return size * count;
    }
    headers.push_back(HttpHeader{std::string(trim(content.substr(0, colon))),
                                 std::string(trim(content.substr(colon + 1)))});
    return size * count;
}

}  // namespace

struct HttpClient::Shared {
    HttpClientOptions options;
    CURLSH* share = nullptr;
    curl_slist* resolve = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    // Handles of finished requests, reset, for the next request: a new one costs its buffers
    // and the internal multi handle with a socket pair that every perform call needs.
    std::mutex idle_lock;
    std::vector<CURL*> idle;

    explicit Shared(HttpClientOptions given) : options(std::move(given)) {
        global_init_once();
        for (const std::string& entry : options.resolve) {
            curl_slist* longer = curl_slist_append(resolve, entry.c_str());
            if (longer == nullptr) {
                break;
            }
            resolve = longer;
        }
        share = curl_share_init();
        if (share == nullptr) {
            return;
        }
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared() {
        // The share refuses to go while a handle still holds it.
        for (CURL* easy : idle) {
            curl_easy_cleanup(easy);
        }
        if (share != nullptr) {
            curl_share_cleanup(share);
        }
        curl_slist_free_all(resolve);
    }

    CURL* take() {
        {
            const std::lock_guard guard(idle_lock);
            if (!idle.empty()) {
                CURL* easy = idle.back();
                idle.pop_back();
                return easy;
            }
        }
        return curl_easy_init();
    }

    void give_back(CURL* easy) {
        curl_easy_reset(easy);
        {
            const std::lock_guard guard(idle_lock);
            if (idle.size() < static_cast<std::size_t>(kPooledConnections)) {
                idle.push_back(easy);
                return;
            }
        }
        curl_easy_cleanup(easy);
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        if (data >= 0 && data < CURL_LOCK_DATA_LAST) {
            static_cast<Shared*>(user)->locks[data].lock();
        }
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        if (data >= 0 && data < CURL_LOCK_DATA_LAST) {
            static_cast<Shared*>(user)->locks[data].unlock();
        }
    }
};

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& entry : headers) {
        if (equal_ignoring_case(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::optional<HttpError> check_header_value(std::string_view name, std::string_view value) {
    for (const unsigned char c : value) {
        if ((c < 32 && c != '\t') || c == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned>(c));
            return HttpError{"refused header '" + std::string(name) +
                                 "': its value holds the control byte " + code,
                             0};
        }
    }
    return std::nullopt;
}

HttpClient::HttpClient(HttpClientOptions options)
    : shared_(std::make_shared<Shared>(std::move(options))) {}

const HttpClientOptions& HttpClient::options() const { return shared_->options; }

std::expected<std::vector<std::string>, HttpError> HttpClient::header_lines(
    const std::vector<HttpHeader>& extra) const {
    std::vector<std::string> lines;
    const auto add = [&lines](std::string_view name,
                              std::string_view value) -> std::optional<HttpError> {
        if (auto refused = check_header_name(name)) {
            return refused;
        }
        if (auto refused = check_header_value(name, value)) {
            return refused;
        }
        // libcurl reads "Name:" as "drop this header"; "Name;" sends it empty.
        lines.push_back(value.empty() ? std::string(name) + ";"
                                      : std::string(name) + ": " + std::string(value));
        return std::nullopt;
    };
    for (const auto& [name, value] : shared_->options.headers) {
        if (auto refused = add(name, value)) {
            return std::unexpected(std::move(*refused));
        }
    }
    for (const auto& header : extra) {
        if (auto refused = add(header.name, header.value)) {
            return std::unexpected(std::move(*refused));
        }
    }
    return lines;
}

void HttpClient::configure(void* easy, std::string_view url) const {
    CURL* handle = static_cast<CURL*>(easy);
    const HttpClientOptions& options = shared_->options;
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, kPooledConnections);
    if (!options.user_agent.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERAGENT, options.user_agent.c_str());
    }
    if (options.connect_timeout.count() > 0) {
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(options.connect_timeout.count()));
    }
    if (options.total_timeout.count() > 0) {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(options.total_timeout.count()));
    }
    if (options.stall_timeout.count() > 0) {
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT,
                         static_cast<long>(std::max<std::uint32_t>(options.stall_speed, 1)));
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(options.stall_timeout.count()));
    }
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Decided by the first address: a request that starts on TLS never leaves it.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, is_https(url) ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &check_hop);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, handle);
    if (shared_->resolve != nullptr) {
        curl_easy_setopt(handle, CURLOPT_RESOLVE, shared_->resolve);
    }
    if (shared_->share != nullptr) {
        curl_easy_setopt(handle, CURLOPT_SHARE, shared_->share);
    }
}

std::optional<std::string> refused_address(const std::string& url) {
    return hop_refusal(url.c_str());
}

std::optional<std::string> refused_hop(void* easy, int code) {
    if (code != CURLE_ABORTED_BY_CALLBACK) return std::nullopt;
    char* address = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_EFFECTIVE_URL, &address);
    return hop_refusal(address);
}

namespace {

// A transfer's receiving end: the whole body collected, or chunks handed to a stream; either
// held to a limit as the bytes arrive.
struct Receiver {
    HttpResponse response;
    const HttpStream* stream = nullptr;
    CURL* handle = nullptr;
    std::optional<std::uint64_t> limit;
    std::uint64_t received = 0;
    bool head_sent = false;
    bool stopped = false;
    bool cut = false;   // a non-2xx body ended at the limit; the answer stands
    std::string error;  // thrown by a callback or the limit, reported as the transfer's failure

    long status() const {
        long code = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    HttpHead head() {
        HttpHead h;
        h.status = status();
        h.headers = response.headers;
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // A re-encoded body arrives decoded, so the announced length does not count its bytes.
        auto encoding = response.header("Content-Encoding");
        bool identity =
            !encoding || encoding->empty() || equal_ignoring_case(*encoding, "identity");
        if (length >= 0 && identity) h.length = static_cast<std::uint64_t>(length);
        return h;
    }

    // False stops the transfer.
    bool deliver_head() {
        if (head_sent) return true;
        head_sent = true;
        if (!stream->on_head) return true;
        try {
            return stream->on_head(head());
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

    // False when `chunk` passes the limit of a 2xx body, which then fails. Another answer's
    // body is cut to what the limit leaves. An announced length over the limit fails a 2xx
    // answer at its first bytes.
    bool admit(std::string_view& chunk) {
        if (!limit) return true;
        const long code = status();
        const bool success = code >= 200 && code <= 299;
        const std::uint64_t room = *limit - received;
        std::optional<std::uint64_t> announced;
        if (received == 0 && success) announced = head().length;
        if (success && (chunk.size() > room || announced.value_or(0) > *limit)) {
            error = "the body exceeds the limit of " + std::to_string(*limit) + " bytes";
            return false;
        }
        if (chunk.size() > room) {
            chunk = chunk.substr(0, room);
            cut = true;
        }
        return true;
    }

    // Grows by doubling as a string does, but never past the limit: the last step would
    // otherwise reserve up to twice what the limit lets in.
    void collect(std::string_view chunk) {
        std::string& body = response.body;
        if (limit && body.capacity() - body.size() < chunk.size()) {
            const std::uint64_t wanted =
                std::max<std::uint64_t>(body.size() + chunk.size(), 2 * body.capacity());
            std::string larger;
            larger.reserve(static_cast<std::size_t>(std::min(wanted, *limit)));
            larger.append(body);
            body.swap(larger);
        }
        body.append(chunk);
    }
};

// A made body's next bytes for libcurl; what its maker throws aborts the transfer.
size_t send_body_piece(char* buffer, size_t size, size_t count, void* user) {
    try {
        return static_cast<const HttpBodySource*>(user)->next(
            std::span<char>(buffer, size * count));
    } catch (...) {
        return CURL_READFUNC_ABORT;
    }
}

// libcurl rewinds a body only to send it again from its start.
int restart_body(void* user, curl_off_t offset, int origin) {
    if (offset != 0 || origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
    try {
        static_cast<const HttpBodySource*>(user)->restart();
        return CURL_SEEKFUNC_OK;
    } catch (...) {
        return CURL_SEEKFUNC_FAIL;
    }
}

size_t receive_body(char* data, size_t size, size_t count, void* user) {
    auto& r = *static_cast<Receiver*>(user);
    std::string_view chunk(data, size * count);
    if (!r.admit(chunk)) return CURL_WRITEFUNC_ERROR;
    if (r.stream == nullptr) {
        r.collect(chunk);
    } else {
        if (!r.deliver_head()) {
            r.stopped = true;
            return CURL_WRITEFUNC_ERROR;
        }
        bool go_on = true;
        try {
            go_on = !r.stream->on_data || r.stream->on_data(chunk);
        } catch (const std::exception& e) {
            r.error = e.what();
            go_on = false;
        }
        if (!go_on) {
            r.stopped = true;
            return CURL_WRITEFUNC_ERROR;
        }
    }
    r.received += chunk.size();
    // A cut body has all it will take: ending the transfer here spares reading the rest.
    return r.cut ? CURL_WRITEFUNC_ERROR : size * count;
}

}  // namespace

std::expected<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request) const {
    auto end = transfer(request, nullptr);
    if (!end) return std::unexpected(std::move(end.error()));
    return std::move(end->response);
}

std::expected<HttpStreamEnd, HttpError> HttpClient::stream(const HttpRequest& request,
                                                           const HttpStream& stream) const {
    return transfer(request, &stream);
}

std::expected<HttpStreamEnd, HttpError> HttpClient::transfer(const HttpRequest& request,
                                                             const HttpStream* stream) const {
    const std::string what = request.method + " " + request.url;
    if (request.method != "GET" && request.method != "POST" && request.method != "PUT" &&
        request.method != "DELETE") {
        return std::unexpected(HttpError{what + ": unsupported method", 0});
    }
    {
        // A scheme is required: libcurl would otherwise guess one.
        std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
        if (!parsed) {
            return std::unexpected(HttpError{what + ": out of memory", 0});
        }
        const CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, request.url.c_str(), 0);
        if (rc != CURLUE_OK) {
            return std::unexpected(
                HttpError{what + ": not a valid address (" + curl_url_strerror(rc) + ")", 0});
        }
    }
    // The hop check would refuse it too, but only once connected.
    if (auto refused = hop_refusal(request.url.c_str())) {
        return std::unexpected(HttpError{what + ": " + *refused, 0});
    }
    auto lines = header_lines(request.headers);
    if (!lines) {
        return std::unexpected(HttpError{what + ": " + lines.error().message, 0});
    }
    if (shared_->share == nullptr) {
        return std::unexpected(HttpError{what + ": the HTTP client could not be set up", 0});
    }
    const auto give_back = [shared = shared_.get()](CURL* handle) { shared->give_back(handle); };
    std::unique_ptr<CURL, decltype(give_back)> easy(shared_->take(), give_back);
    if (!easy) {
        return std::unexpected(HttpError{what + ": the HTTP client could not be set up", 0});
    }
    std::unique_ptr<curl_slist, ListDeleter> list;
    // libcurl would wait up to a second for a "100 Continue" before a large made body.
    if (request.body_source) lines->push_back("Expect:");
    for (const auto& line : *lines) {
        curl_slist* longer = curl_slist_append(list.get(), line.c_str());
        if (longer == nullptr) {
            return std::unexpected(HttpError{what + ": out of memory", 0});
        }
        list.release();
        list.reset(longer);
    }

    Receiver receiver;
    HttpResponse& response = receiver.response;
    char error_text[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    receiver.handle = handle;
    receiver.stream = stream;
    receiver.limit = request.body_limit;
    if (!receiver.limit && stream == nullptr) receiver.limit = shared_->options.body_limit;
    configure(handle, request.url);
    if (!request.follow_redirects) curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &receive_body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &receiver);
    if (stream != nullptr) {
        curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, static_cast<long>(stream->buffer_size));
    }
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &collect_header);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.headers);
    if (request.method == "POST" || request.method == "PUT") {
        if (request.method == "PUT") {
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
        }
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        if (request.body_source) {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body_source->size));
            curl_easy_setopt(handle, CURLOPT_READFUNCTION, &send_body_piece);
            curl_easy_setopt(handle, CURLOPT_READDATA, &*request.body_source);
            curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, &restart_body);
            curl_easy_setopt(handle, CURLOPT_SEEKDATA, &*request.body_source);
        } else {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        }
    } else if (request.method == "DELETE") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
    }

    const CURLcode rc = curl_easy_perform(handle);
    if (!receiver.error.empty()) {
        return std::unexpected(HttpError{what + ": " + receiver.error, static_cast<int>(rc)});
    }
    if (receiver.stopped) {
        HttpStreamEnd end;
        end.head = receiver.head();
        end.stopped = true;
        return end;
    }
    if (auto refused = refused_hop(handle, rc)) {
        return std::unexpected(HttpError{what + ": " + *refused, static_cast<int>(rc)});
    }
    if (rc != CURLE_OK && !receiver.cut) {
        const std::string_view detail = trim(error_text);
        const std::string reason =
            detail.empty() ? std::string(curl_easy_strerror(rc)) : std::string(detail);
        return std::unexpected(HttpError{what + ": " + reason, static_cast<int>(rc)});
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    char* effective = nullptr;
    curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective);
    response.effective_url = effective != nullptr ? effective : request.url;
    HttpStreamEnd end;
    if (stream != nullptr) {
        // An empty body calls no write callback: the head still comes first.
        if (!receiver.deliver_head()) end.stopped = true;
        end.head = receiver.head();
    } else {
        end.head.status = response.status;
    }
    end.response = std::move(response);
    return end;
}

}  // namespace platform
