#pragma once
// A web server on 127.0.0.1 for one test, on a free port of its own. Routes go on `http` before
// start(); start() answers once the server runs, because a stop() that comes earlier is lost
// and the test would hang in its join.

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace test_kit {

class LocalServer {
public:
    // `threads`: how many requests are answered at once (0: the server library's default).
    explicit LocalServer(std::size_t threads = 0) {
        http.set_tcp_nodelay(true);
        if (threads > 0)
            http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        http.set_socket_options([this](int socket) {
            listen_socket_ = socket;
            httplib::default_socket_options(socket);
        });
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() { stop(); }

    // False when no port could be bound.
    bool start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        // The server library listens with a backlog of 5: more clients connecting at once
        // would lose their first SYN and wait a second for its retransmission.
        if (listen_socket_ >= 0) ::listen(listen_socket_, SOMAXCONN);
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
    int listen_socket_ = -1;
    std::thread thread_;
};

}  // namespace test_kit
