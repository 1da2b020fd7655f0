#pragma once
// A web server on 127.0.0.1 for one test, on a free port of its own. Routes go on `http` before
// start(); start() answers once the server runs, because a stop() that comes earlier is lost
// and the test would hang in its join.

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace test_kit {

class LocalServer {
public:
    LocalServer() { http.set_tcp_nodelay(true); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() { stop(); }

    // False when no port could be bound.
    bool start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void stop() {
        if (!thread_.joinable()) return;
        http.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(std::string_view path) const { return base() + std::string(path); }

    httplib::Server http;

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace test_kit
