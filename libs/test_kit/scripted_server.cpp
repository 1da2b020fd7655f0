/*
 * Answers each request from the script of its path and logs what was asked. The server's threads
 * all enter through handle(), which logs the request and picks the answer under the mutex, then
 * sends it without the lock. The test's thread sets scripts and reads the log through the same
 * mutex. The query is decoded here from the raw target, which keeps the order and the repeats of
 * its keys.
 */
#include "test_kit/scripted_server.hpp"

#include <httplib.h>

#include <memory>
#include <thread>

namespace test_kit {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds ASCII letters only, whatever the locale, which suits header names.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The digit's value, or -1 for any other character, which form_decode uses to recognise a broken
// escape.
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "a%2Bb+c" into "a+b c". A percent sign without two hex digits after it, as in "5%" or
// "%zz", is copied as it stands.
std::string form_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
                   hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// "a=1&b&a=2" gives (a, 1), (b, empty), (a, 2). Pairs are split before they are decoded, so an
// encoded %26 or %3D stays part of its name or value. An empty piece between two ampersands gives
// an empty pair, but a single ampersand at the end adds none.
Pairs decode_query(std::string_view query) {
    Pairs out;
    while (!query.empty()) {
        const auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        // Only the first equals sign divides, so "k=a=b" has the value "a=b".
        out.emplace_back(form_decode(pair.substr(0, eq)), eq == std::string_view::npos
                                                              ? std::string()
                                                              : form_decode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

std::optional<std::string> Seen::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (same_name(k, name)) return v;
    return std::nullopt;
}

std::optional<std::string> Seen::param(std::string_view key) const {
    for (const auto& [k, v] : query)
        if (k == key) return v;
    return std::nullopt;
}

ScriptedServer::ScriptedServer(std::size_t threads) : server_(threads) {
    // Holds a pointer to this object, so the server must have stopped before the object's members
    // go.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
    };
    server_.http.Get(".*", handler);
    server_.http.Post(".*", handler);
}

bool ScriptedServer::start() { return server_.start(); }

void ScriptedServer::script(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    scripts_[path] = std::move(answers);
    // Starts the new sequence at its first answer, even when an earlier script for the path was
    // partly used. Both maps change under one lock, so no request sees the new answers with the
    // old position.
    used_[path] = 0;
}

std::vector<Seen> ScriptedServer::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<Seen> ScriptedServer::requests_to(std::string_view path) const {
    std::vector<Seen> out;
    std::lock_guard lock(mutex_);
    for (const auto& s : log_)
        if (s.path == path) out.push_back(s);
    return out;
}

int ScriptedServer::count(std::string_view path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& s : log_)
        if (s.path == path) ++n;
    return n;
}

void ScriptedServer::clear_log() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

void ScriptedServer::handle(const httplib::Request& req, httplib::Response& res) {
    Seen seen;
    seen.method = req.method;
    seen.path = req.path;
    // The path has already lost its query, so the query is cut from the target as the client sent
    // it.
    const auto question = req.target.find('?');
    if (question != std::string::npos)
        seen.query = decode_query(std::string_view(req.target).substr(question + 1));
    for (const auto& [k, v] : req.headers) {
        // Set by the server library itself, not sent by the client.
        if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT")
            continue;
        seen.headers.emplace_back(k, v);
    }
    seen.body = req.body;
    std::optional<Answer> answer;
    {
        std::lock_guard lock(mutex_);
        // Logged before the answer is chosen or delayed, so requests to unscripted paths are in
        // the log too, and a test can see a request whose answer is still waiting.
        log_.push_back(std::move(seen));
        auto it = scripts_.find(req.path);
        if (it != scripts_.end() && !it->second.empty()) {
            std::size_t& used = used_[req.path];
            // With three answers, successive requests take indexes 0, 1, 2, 2 and so on. The
            // answer is copied, because script() may replace the list once the lock is gone.
            answer = it->second[std::min(used, it->second.size() - 1)];
            ++used;
        }
    }
    // Also the case for a path scripted with an empty list.
    if (!answer) {
        res.status = 404;
        return;
    }
    // Slept without the lock, so a slow answer holds up neither other requests nor the test's own
    // calls.
    if (answer->delay.count() > 0) std::this_thread::sleep_for(answer->delay);
    res.status = answer->status;
    for (const auto& [k, v] : answer->headers) res.set_header(k, v);
    switch (answer->framing) {
        case Answer::Framing::Length:
            res.set_content(answer->body, answer->content_type);
            break;
        case Answer::Framing::Chunked: {
            // The library calls the provider after handle() has returned and `answer` is gone, so
            // the body lives in a shared string that the provider, and any copy of it, keeps
            // alive. The framings below do the same.
            auto body = std::make_shared<std::string>(answer->body);
            res.set_chunked_content_provider(
                answer->content_type, [body](std::size_t offset, httplib::DataSink& sink) {
                    if (offset < body->size()) {
                        // A body of 10000 bytes goes out as 4096, 4096 and 1808, and the call
                        // after that ends the chunks with done().
                        const std::size_t n = std::min<std::size_t>(4096, body->size() - offset);
                        sink.write(body->data() + offset, n);
                    } else {
                        sink.done();
                    }
                    return true;
                });
            break;
        }
        case Answer::Framing::CutShort: {
            auto body = std::make_shared<std::string>(answer->body);
            // The cut needs `announced` to be above the body's size. With 100 announced and a body
            // of 10, the first call writes the 10 bytes, and the next, at offset 10, gives up with
            // 90 still owed.
            res.set_content_provider(
                answer->announced, answer->content_type,
                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < body->size()) {
                        sink.write(body->data() + offset, body->size() - offset);
                        return true;
                    }
                    return false;  // closes the connection short of the length
                });
            break;
        }
        case Answer::Framing::Closed: {
            auto body = std::make_shared<std::string>(answer->body);
            res.set_content_provider(
                answer->content_type, [body](std::size_t offset, httplib::DataSink& sink) {
                    if (offset < body->size())
                        return sink.write(body->data() + offset, body->size() - offset);
                    return false;  // the connection closes: the body's end
                });
            break;
        }
        case Answer::Framing::Endless: {
            // An empty body would never put a byte on the wire, so a block of 64 KiB takes its
            // place.
            auto body = std::make_shared<std::string>(answer->body.empty() ? std::string(65536, 'x')
                                                                           : answer->body);
            res.set_content_provider(answer->content_type,
                                     [body](std::size_t, httplib::DataSink& sink) {
                                         // The offset is ignored and done() never called: the
                                         // stream ends when a write fails, as it does once the
                                         // client has gone.
                                         return sink.write(body->data(), body->size());
                                     });
            break;
        }
    }
}

}  // namespace test_kit
