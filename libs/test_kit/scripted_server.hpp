#pragma once
// A fake web service on 127.0.0.1 whose answers are scripted per path: a sequence of answers
// used in order (the last one repeats), each with its status, headers, body and framing, and a
// log of every request with its query pairs in the order sent and its headers.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_kit/local_server.hpp"

namespace test_kit {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    enum class Framing {
        Length,    // Content-Length and the whole body
        Chunked,   // no Content-Length: the body in chunks
        CutShort,  // Content-Length `announced`, then the body and the connection closes
        // No Content-Length and "Connection: close": the body ends where the connection does,
        // so a client cannot tell a cut body from a whole one.
        Closed,
        Endless,  // no Content-Length, `body` sent again and again until the client goes
    };
    int status = 200;
    std::string body;
    Pairs headers;  // such as Retry-After
    // Not a type the server library compresses on the fly, so bodies go out as scripted.
    std::string content_type = "application/octet-stream";
    Framing framing = Framing::Length;
    std::size_t announced = 0;           // CutShort: the length announced
    std::chrono::milliseconds delay{0};  // before the answer goes out

    static Answer json(std::string body) {
        Answer a;
        a.body = std::move(body);
        return a;
    }
    static Answer status_only(int status) {
        Answer a;
        a.status = status;
        return a;
    }
    static Answer html(std::string body) {
        Answer a;
        a.body = std::move(body);
        a.content_type = "text/html; charset=utf-8";
        return a;
    }
    static Answer with(int status, std::string body = "", std::string type = "text/plain") {
        Answer a;
        a.status = status;
        a.body = std::move(body);
        a.content_type = std::move(type);
        return a;
    }
};

struct Seen {
    std::string method;
    std::string path;
    Pairs query;    // decoded, in the order sent
    Pairs headers;  // names as sent
    std::string body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    // The first value of a query key.
    std::optional<std::string> param(std::string_view key) const;
};

class ScriptedServer {
public:
    // `threads`: how many requests are answered at once (0: the server library's default).
    explicit ScriptedServer(std::size_t threads = 0);
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    // Stopped before the scripts and the log it serves from go away.
    ~ScriptedServer() { server_.stop(); }

    // False when no port could be bound.
    bool start();
    std::string base() const { return server_.base(); }

    // Unscripted paths answer 404.
    void script(const std::string& path, std::vector<Answer> answers);
    void answer(const std::string& path, Answer answer) { script(path, {std::move(answer)}); }

    std::vector<Seen> requests() const;
    std::vector<Seen> requests_to(std::string_view path) const;
    int count(std::string_view path) const;
    void clear_log();

private:
    void handle(const httplib::Request& req, httplib::Response& res);

    LocalServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Answer>> scripts_;
    std::map<std::string, std::size_t> used_;
    std::vector<Seen> log_;
};

// Splits and decodes an application/x-www-form-urlencoded query, in order.
Pairs decode_query(std::string_view query);

}  // namespace test_kit
