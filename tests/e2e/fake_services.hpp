#pragma once
// What the whole-program tests share: the fake game services on 127.0.0.1 and the HOME/XDG
// sandbox the real executables run in.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "test_kit/local_server.hpp"
#include "test_kit/request_log.hpp"

namespace e2e {

enum class Fault {
    NotFound,      // 404
    WrongBytes,    // the right length, other bytes
    ShortBody,     // ten bytes too few, honestly announced
    ResetMidBody,  // half the body, then the connection closes
    FailOnce,      // 500 the first time, then the body
    // The first time: 200 with the ETag, no length, half the body, and the connection closes,
    // so the body looks whole to the client; then the body.
    CutOnceClosed,
    Hold,  // no answer until release(), then the body
    // The length announced and half the body sent, then nothing until release(), when the
    // connection closes short: a transfer that stalls with a part file begun.
    StallMidBody,
};

// Serves bodies by path, the manifest with an ETag that a matching If-None-Match turns into a
// 304, and records every request. A fault set on a path changes how that path is answered.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();

    bool started() const { return started_; }
    std::string base() const { return server_.base(); }
    // Lets held requests go first: the server's stop waits for every answer.
    void stop();

    void serve(std::map<std::string, std::string> bodies, std::string manifest_path);
    void fault(const std::string& path, Fault fault);
    void clear_faults();

    // Waits until `count` requests with Fault::Hold or StallMidBody are being held; false when
    // they did not come in time.
    bool wait_held(std::chrono::milliseconds timeout, std::size_t count = 1);
    // Answers the held requests and every later one at once.
    void release();

    std::vector<test_kit::Hit> hits() const { return log_.hits(); }
    void clear_hits() { log_.clear(); }
    std::map<std::string, int> counts() const { return log_.counts(); }

private:
    void answer(const httplib::Request& req, httplib::Response& res);

    test_kit::LocalServer server_;
    bool started_ = false;
    std::mutex mutex_;
    std::condition_variable hold_changed_;
    std::size_t held_ = 0;
    bool released_ = false;
    std::map<std::string, std::string> bodies_;
    std::string manifest_path_;
    std::map<std::string, Fault> faults_;
    test_kit::RequestLog log_;
};

// Temporary HOME and XDG folders, so that nothing reaches the real user's folders.
struct Sandbox {
    explicit Sandbox(const std::filesystem::path& root);
    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> env;
    // $XDG_DATA_HOME/VexoraLauncher, where the harness finds its data folder.
    std::filesystem::path data_dir() const { return root / "data" / "VexoraLauncher"; }
};

}  // namespace e2e
