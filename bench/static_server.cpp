// static_server DIR [PORT]: serves the files below DIR on 127.0.0.1 (PORT, or a free one),
// prints the port as one line once it listens, and stops on SIGTERM or SIGINT. Nothing is
// compressed on the way, and connections are kept alive for as many requests as a client
// sends, as a content network keeps them.
#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/quit_signals.hpp"

namespace {

// Room for 40 parallel transfers from each of two clients.
constexpr std::size_t kThreads = 96;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: static_server DIR [PORT]\n", stderr);
        return 2;
    }
    // Blocked before any thread starts, so only the waiting thread below receives them.
    (void)platform::block_quit_signals();

    httplib::Server server;
    server.set_tcp_nodelay(true);
    int listen_socket = -1;
    server.set_socket_options([&listen_socket](int socket) {
        listen_socket = socket;
        httplib::default_socket_options(socket);
    });
    server.set_keep_alive_max_count(1000000);
    server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    // Bodies go out as stored: this library compresses JSON and XML on the fly at brotli's
    // slowest level, half a second for a 400 KB asset index, which a content network serving
    // stored copies never spends and the curl yardstick (no Accept-Encoding) never asks for.
    for (const char* extension : {"json", "xml"})
        server.set_file_extension_and_mimetype_mapping(extension, "application/octet-stream");
    if (!server.set_mount_point("/", argv[1])) {
        std::fprintf(stderr, "static_server: %s is not a folder\n", argv[1]);
        return 1;
    }
    const int wanted = argc == 3 ? std::atoi(argv[2]) : 0;
    const int port = wanted > 0 ? (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1)
                                : server.bind_to_any_port("127.0.0.1");
    // The server library listens with a backlog of 5, which loses the first SYN of many
    // clients connecting at once and costs each a second for the retransmission.
    if (port > 0 && listen_socket >= 0) ::listen(listen_socket, SOMAXCONN);
    if (port <= 0) {
        std::fputs("static_server: cannot bind a port on 127.0.0.1\n", stderr);
        return 1;
    }

    std::atomic<bool> finished{false};
    auto wait_running = [&] {
        while (!server.is_running() && !finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !finished.load();
    };
    std::thread stopper([&] {
        platform::wait_for_quit();
        // A stop() that comes before the server runs is lost.
        if (wait_running()) server.stop();
    });
    std::thread announcer([&] {
        if (!wait_running()) return;
        std::printf("%d\n", port);
        std::fflush(stdout);  // the script waits for this line
    });
    const bool ok = server.listen_after_bind();
    finished = true;
    platform::send_quit();  // wakes the stopper when the server ended on its own
    announcer.join();
    stopper.join();
    return ok ? 0 : 1;
}
