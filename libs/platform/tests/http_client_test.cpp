#include "platform/http_client.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "test_kit/local_server.hpp"
#include "test_kit/scripted_server.hpp"

namespace platform {
namespace {

using ::testing::HasSubstr;

using FakeServer = test_kit::LocalServer;

std::string header_of(const httplib::Request& request, const char* name) {
    return request.has_header(name) ? request.get_header_value(name) : "<absent>";
}

HttpRequest get(std::string url, std::vector<HttpHeader> headers = {}) {
    HttpRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return request;
}

HttpClientOptions with_agent(std::string agent,
                             std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpClientOptions options;
    options.user_agent = std::move(agent);
    options.headers = std::move(headers);
    return options;
}

TEST(HttpClient, GetSendsTheClientAndRequestHeadersAndReadsACompressedBody) {
    const std::string text = [] {
        std::string out;
        for (int i = 0; i < 2000; ++i) {
            out += "line " + std::to_string(i) + "\n";
        }
        return out;
    }();
    std::mutex mutex;
    httplib::Headers seen;
    FakeServer server;
    server.http.Get("/doc", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            seen = request.headers;
        }
        response.set_content(text, "text/plain");
    });
    server.start();

    const HttpClient client(with_agent("vexora-test/1", {{"X-Client", "from the client"}}));
    const auto response = client.send(get(server.url("/doc"), {{"X-Request", "from the request"}}));

    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, text);
    EXPECT_EQ(response->effective_url, server.url("/doc"));
    // The body came compressed and was inflated on the way in.
    EXPECT_TRUE(response->header("content-encoding").has_value());

    std::lock_guard lock(mutex);
    const auto get = [&](const char* name) {
        const auto found = seen.find(name);
        return found == seen.end() ? std::string("<absent>") : found->second;
    };
    EXPECT_EQ(get("User-Agent"), "vexora-test/1");
    EXPECT_EQ(get("X-Client"), "from the client");
    EXPECT_EQ(get("X-Request"), "from the request");
    EXPECT_THAT(get("Accept-Encoding"), HasSubstr("gzip"));
}

TEST(HttpClient, PostSendsTheBodyAndAnErrorStatusIsAnAnswer) {
    FakeServer server;
    server.http.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 201;
        response.set_content(header_of(request, "Content-Type") + "|" + request.body, "text/plain");
    });
    server.http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("nothing here", "text/plain");
    });
    server.start();
    const HttpClient client;

    HttpRequest post = get(server.url("/echo"), {{"Content-Type", "application/json"}});
    post.method = "POST";
    post.body = R"({"a":1})";
    const auto posted = client.send(post);
    ASSERT_TRUE(posted) << posted.error().message;
    EXPECT_EQ(posted->status, 201);
    EXPECT_EQ(posted->body, R"(application/json|{"a":1})");

    const auto missing = client.send(get(server.url("/missing")));
    ASSERT_TRUE(missing) << missing.error().message;
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "nothing here");
}

// A made body goes out whole, without waiting for a "100 Continue", and again from its start
// after a redirect that keeps the method.
TEST(HttpClient, AMadeBodyIsSentWholeAndAgainAfterARedirect) {
    FakeServer server;
    server.http.Post("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/echo", 307);
    });
    server.http.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(header_of(request, "Expect") + "|" + request.body, "text/plain");
    });
    server.start();
    const HttpClient client;
    const std::string text(3 << 20, 'z');
    for (const char* path : {"/echo", "/moved"}) {
        std::size_t at = 0;
        HttpRequest post = get(server.url(path), {{"Content-Type", "text/plain"}});
        post.method = "POST";
        post.body_source = HttpBodySource{text.size(),
                                          [&](std::span<char> out) {
                                              const std::size_t n =
                                                  std::min(out.size(), text.size() - at);
                                              std::copy_n(text.data() + at, n, out.data());
                                              at += n;
                                              return n;
                                          },
                                          [&] { at = 0; }};
        const auto posted = client.send(post);
        ASSERT_TRUE(posted) << posted.error().message;
        EXPECT_TRUE(posted->body == "<absent>|" + text) << path << posted->body.substr(0, 40);
    }
}

TEST(HttpClient, PutSendsTheBodyAndDeleteSendsNone) {
    FakeServer server;
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            request.method + "|" + header_of(request, "Content-Length") + "|" + request.body,
            "text/plain");
    };
    server.http.Put("/item", echo);
    server.http.Delete("/item", echo);
    server.start();
    const HttpClient client;

    HttpRequest put = get(server.url("/item"));
    put.method = "PUT";
    put.body = R"({"b":2})";
    const auto placed = client.send(put);
    ASSERT_TRUE(placed) << placed.error().message;
    EXPECT_EQ(placed->body, R"(PUT|7|{"b":2})");

    HttpRequest removal = get(server.url("/item"));
    removal.method = "DELETE";
    removal.body = "ignored";
    const auto removed = client.send(removal);
    ASSERT_TRUE(removed) << removed.error().message;
    EXPECT_EQ(removed->body, "DELETE|<absent>|");
}
TEST(HttpClient, ResponseHeadersKeepTheirOrderAndAreFoundWithoutRegardToCase) {
    FakeServer server;
    server.http.Get("/h", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Twice", "first");
        response.set_header("X-Twice", "second");
        response.set_header("X-Single", "  padded value  ");
        response.set_content("ok", "text/plain");
    });
    server.start();

    const auto response = HttpClient().send(get(server.url("/h")));
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->header("x-twice"), "first");
    EXPECT_EQ(response->header("X-SINGLE"), "padded value");
    EXPECT_EQ(response->header("X-Absent"), std::nullopt);
    std::vector<std::string> twice;
    for (const auto& header : response->headers) {
        if (header.name == "X-Twice") {
            twice.push_back(header.value);
        }
    }
    EXPECT_EQ(twice, (std::vector<std::string>{"first", "second"}));
}

TEST(HttpClient, FollowsUpToTenRedirectsAndKeepsOnlyTheLastResponsesHeaders) {
    FakeServer server;
    // /hop/N redirects to /hop/N-1; /hop/0 answers.
    server.http.Get(R"(/hop/(\d+))",
                    [](const httplib::Request& request, httplib::Response& response) {
                        const int left = std::stoi(request.matches[1].str());
                        if (left == 0) {
                            response.set_content("arrived", "text/plain");
                            return;
                        }
                        response.set_header("X-Hop", std::to_string(left));
                        response.set_redirect("/hop/" + std::to_string(left - 1), 302);
                    });
    server.start();
    const HttpClient client;

    for (const int hops : {1, 10}) {
        SCOPED_TRACE(hops);
        const auto response = client.send(get(server.url("/hop/" + std::to_string(hops))));
        ASSERT_TRUE(response) << response.error().message;
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, "arrived");
        EXPECT_EQ(response->effective_url, server.url("/hop/0"));
        EXPECT_EQ(response->header("X-Hop"), std::nullopt);
    }

    const auto too_many = client.send(get(server.url("/hop/11")));
    ASSERT_FALSE(too_many);
    EXPECT_EQ(too_many.error().code, CURLE_TOO_MANY_REDIRECTS);
    EXPECT_THAT(too_many.error().message, HasSubstr(server.url("/hop/11")));
}

TEST(HttpClient, HeaderValuesWithControlBytesAreRefused) {
    struct Case {
        std::string value;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"plain", false},
        {"a\tb", false},
        {"", false},
        {"caf\xc3\xa9", false},
        {"a\nb", true},
        {"a\rb", true},
        {std::string("a\0b", 3), true},
        {"\x1f", true},
        {"\x7f", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        const auto refused = check_header_value("X-Test", c.value);
        EXPECT_EQ(refused.has_value(), c.refused);
        if (refused) {
            EXPECT_THAT(refused->message, HasSubstr("X-Test"));
            EXPECT_EQ(refused->code, 0);
        }
    }
}

TEST(HttpClient, HeaderLinesPutTheClientsFirstAndKeepEmptyValues) {
    const HttpClient client(with_agent("", {{"X-Client", "c"}}));
    const auto lines = client.header_lines({{"X-Request", "r"}, {"X-Empty", ""}});
    ASSERT_TRUE(lines) << lines.error().message;
    // "X-Empty:" alone would tell libcurl to drop the header.
    EXPECT_EQ(*lines, (std::vector<std::string>{"X-Client: c", "X-Request: r", "X-Empty;"}));

    const auto refused = client.header_lines({{"X-Fine", "f"}, {"Bad Name", "v"}});
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error().message, HasSubstr("Bad Name"));
}

TEST(HttpClient, ARefusedHeaderSendsNothing) {
    std::atomic<int> requests = 0;
    FakeServer server;
    server.http.Get("/count", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("counted", "text/plain");
    });
    server.start();

    const auto request_header =
        HttpClient().send(get(server.url("/count"), {{"X-Injected", "a\r\nX-Evil: 1"}}));
    ASSERT_FALSE(request_header);
    EXPECT_THAT(request_header.error().message, HasSubstr("X-Injected"));

    const auto header_name =
        HttpClient().send(get(server.url("/count"), {{"X-Evil: 1\r\nX-Name", "v"}}));
    ASSERT_FALSE(header_name);

    const HttpClient bad_client(with_agent("", {{"X-Client", "line\nbreak"}}));
    const auto client_header = bad_client.send(get(server.url("/count")));
    ASSERT_FALSE(client_header);
    EXPECT_THAT(client_header.error().message, HasSubstr("X-Client"));

    EXPECT_EQ(requests.load(), 0);
    // The same server answers a clean request, so nothing above was lost to a dead server.
    ASSERT_TRUE(HttpClient().send(get(server.url("/count"))));
    EXPECT_EQ(requests.load(), 1);
}

TEST(HttpClient, AddressesThatDoNotParseOrAreNotHttpAreErrors) {
    const HttpClient client;
    for (const std::string url :
         {"", "not an address", "http://", "://127.0.0.1/", "127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        const auto response = client.send(get(url));
        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().code, 0);
        EXPECT_THAT(response.error().message, HasSubstr("not a valid address"));
    }
    const auto ftp = client.send(get("ftp://127.0.0.1/file"));
    ASSERT_FALSE(ftp);
    EXPECT_EQ(ftp.error().code, CURLE_UNSUPPORTED_PROTOCOL);

    HttpRequest patch = get("http://127.0.0.1/");
    patch.method = "PATCH";
    const auto method = client.send(patch);
    ASSERT_FALSE(method);
    EXPECT_EQ(method.error().code, 0);
}

TEST(HttpClient, ARefusedConnectionNamesTheAddress) {
    // A socket bound but not listening: connecting to it is refused, and no one else can
    // take the port while the test holds it.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string host_port = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    const auto response = HttpClient().send(get("http://" + host_port + "/x"));
    ::close(socket);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().code, CURLE_COULDNT_CONNECT);
    EXPECT_THAT(response.error().message, HasSubstr(host_port));
}

TEST(HttpClient, ATotalTimeOutEndsASlowAnswer) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    FakeServer server;
    server.http.Get("/slow", [released](const httplib::Request&, httplib::Response& response) {
        released.wait_for(std::chrono::seconds(10));
        response.set_content("late", "text/plain");
    });
    server.start();

    HttpClientOptions options;
    options.total_timeout = std::chrono::milliseconds(100);
    const HttpClient client(options);
    const auto response = client.send(get(server.url("/slow")));
    release.set_value();
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().code, CURLE_OPERATION_TIMEDOUT);
}

// The stall limit ends a server that accepts and stays silent, but not a slow answer that
// keeps sending, however long it takes in all.
TEST(HttpClient, AStallTimeOutEndsASilentAnswerOnly) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    FakeServer server;
    server.http.Get("/silent", [released](const httplib::Request&, httplib::Response& response) {
        released.wait_for(std::chrono::seconds(10));
        response.set_content("late", "text/plain");
    });
    server.http.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            6, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                sink.write("x", 1);
                return true;
            });
    });
    server.start();

    HttpClientOptions options;
    options.stall_timeout = std::chrono::seconds(1);
    const HttpClient client(options);
    const auto start = std::chrono::steady_clock::now();
    const auto silent = client.send(get(server.url("/silent")));
    const auto waited = std::chrono::steady_clock::now() - start;
    release.set_value();
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error().code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(waited, std::chrono::seconds(5));

    const auto slow = client.send(get(server.url("/trickle")));
    ASSERT_TRUE(slow) << slow.error().message;
    EXPECT_EQ(slow->body, "xxxxxx");
}

TEST(HttpClient, CopiesShareOnePoolAcrossThreads) {
    std::atomic<int> requests = 0;
    FakeServer server;
    server.http.Get("/n", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("n", "text/plain");
    });
    server.start();

    const HttpClient client(with_agent("vexora-test/1"));
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([copy = client, &server, &answered] {
            for (int i = 0; i < 10; ++i) {
                const auto response = copy.send(get(server.url("/n")));
                if (response && response->status == 200 && response->body == "n") {
                    ++answered;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered.load(), 40);
    EXPECT_EQ(requests.load(), 40);
}

TEST(HttpClient, ParallelRequestsKeepTheirConnections) {
    std::mutex mutex;
    std::set<int> connections;  // by client port
    FakeServer server(16);
    server.http.set_keep_alive_max_count(1000);
    server.http.Get("/n", [&](const httplib::Request& request, httplib::Response& response) {
        {
            const std::lock_guard lock(mutex);
            connections.insert(request.remote_port);
        }
        response.set_content("n", "text/plain");
    });
    server.start();

    const HttpClient client;
    constexpr int kThreads = 8;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&client, &server, &answered] {
            for (int i = 0; i < 10; ++i) {
                const auto response = client.send(get(server.url("/n")));
                if (response && response->body == "n") ++answered;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered.load(), kThreads * 10);
    EXPECT_LE(connections.size(), static_cast<std::size_t>(kThreads));
}

// Requests follow each other on one thread, so each takes the handle the one before used.
TEST(HttpClient, ARequestCarriesNothingOfTheOneBefore) {
    FakeServer server;
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(
            request.method + "|" + header_of(request, "X-Extra") + "|" + request.body,
            "text/plain");
    };
    server.http.Post("/echo", echo);
    server.http.Get("/echo", echo);
    server.http.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/echo", 302);
    });
    server.http.Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(4096, 'b'), "text/plain");
    });
    server.start();
    const HttpClient client;

    HttpRequest post = get(server.url("/echo"), {{"X-Extra", "1"}});
    post.method = "POST";
    post.body = "sent";
    ASSERT_EQ(client.send(post).value().body, "POST|1|sent");
    EXPECT_EQ(client.send(get(server.url("/echo"))).value().body, "GET|<absent>|");

    HttpRequest stay = get(server.url("/moved"));
    stay.follow_redirects = false;
    EXPECT_EQ(client.send(stay).value().status, 302);
    EXPECT_EQ(client.send(get(server.url("/moved"))).value().body, "GET|<absent>|");

    HttpRequest small = get(server.url("/big"));
    small.body_limit = 10;
    EXPECT_FALSE(client.send(small));
    EXPECT_EQ(client.send(get(server.url("/big"))).value().body.size(), 4096u);

    HttpStream stop;
    stop.on_data = [](std::string_view) { return false; };
    EXPECT_TRUE(client.stream(get(server.url("/big")), stop).value().stopped);
    EXPECT_EQ(client.send(get(server.url("/big"))).value().body.size(), 4096u);
}

TEST(HttpClient, ConfigureSetsUpAHandleTheCallerDrives) {
    std::mutex mutex;
    std::string agent;
    FakeServer server;
    server.http.Get("/start", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/end", 302);
    });
    server.http.Get("/end", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        agent = header_of(request, "User-Agent");
        response.set_content("end", "text/plain");
    });
    server.start();

    const HttpClient client(with_agent("vexora-engine/1"));
    CURL* easy = curl_easy_init();
    ASSERT_NE(easy, nullptr);
    const std::string url = server.url("/start");
    client.configure(easy, url);
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
            static_cast<std::string*>(user)->append(data, size * count);
            return size * count;
        });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(easy);
    curl_easy_cleanup(easy);

    ASSERT_EQ(rc, CURLE_OK) << curl_easy_strerror(rc);
    EXPECT_EQ(body, "end");
    std::lock_guard lock(mutex);
    EXPECT_EQ(agent, "vexora-engine/1");
}

// Drives a configured handle on the multi interface, as the download engine does, and gives
// libcurl's result.
CURLcode perform_on_multi(CURL* easy) {
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    CURLcode code = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return code;
}

// Plain http goes to loopback hosts only, on every hop: a redirect is judged by the name it
// gives, before anything is sent there. mirror.test resolves to 127.0.0.1 for this client,
// so a hop that slipped through would show in the mirror's count.
TEST(HttpClient, PlainHttpHopsGoToLoopbackHostsOnly) {
    std::atomic<int> mirrored = 0;
    FakeServer mirror;
    mirror.http.Get("/end", [&](const httplib::Request&, httplib::Response& response) {
        ++mirrored;
        response.set_content("end", "text/plain");
    });
    mirror.http.Get("/next", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("to"), 302);
    });
    ASSERT_TRUE(mirror.start());
    const std::string port = std::to_string(mirror.port());
    FakeServer base;
    base.http.Get("/start", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("to"), 302);
    });
    ASSERT_TRUE(base.start());

    HttpClientOptions options;
    options.resolve = {"mirror.test:" + port + ":127.0.0.1"};
    const HttpClient client(options);
    const std::string named = "http://mirror.test:" + port + "/end";
    struct Case {
        std::string first;
        std::string refused;  // the address the error names; empty: followed to the end
    };
    const std::vector<Case> cases = {
        {base.url("/start?to=" + named), named},
        {base.url("/start?to=http://127.0.0.1:" + port + "/end"), ""},
        {base.url("/start?to=http://localhost:" + port + "/end"), ""},
        {base.url("/start?to=http://LocalHost:" + port + "/end"), ""},
        // A later hop is judged as the first was, and so is a first address.
        {base.url("/start?to=http://127.0.0.1:" + port + "/next%3Fto%3D" + named), named},
        {named, named},
        // What the error shows leaves out credentials and query.
        {base.url("/start?to=http://user:secret@mirror.test:" + port + "/end%3Ftoken%3Ds"), named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        mirrored = 0;
        const auto response = client.send(get(c.first));
        if (c.refused.empty()) {
            ASSERT_TRUE(response) << response.error().message;
            EXPECT_EQ(response->body, "end");
            EXPECT_EQ(mirrored.load(), 1);
            continue;
        }
        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().message, "GET " + c.first + ": refused " + c.refused +
                                                ": plain http goes to loopback hosts only");
        EXPECT_EQ(mirrored.load(), 0);
    }

    // A handle the caller drives after configure() holds to the same rule, and refused_hop
    // tells the refusal from any other end.
    CURL* easy = curl_easy_init();
    ASSERT_NE(easy, nullptr);
    const std::string first = base.url("/start?to=" + named);
    client.configure(easy, first);
    curl_easy_setopt(easy, CURLOPT_URL, first.c_str());
    const CURLcode code = perform_on_multi(easy);
    EXPECT_EQ(refused_hop(easy, code),
              "refused " + named + ": plain http goes to loopback hosts only");
    EXPECT_EQ(refused_hop(easy, CURLE_COULDNT_CONNECT), std::nullopt);
    const std::string allowed = base.url("/start?to=http://127.0.0.1:" + port + "/end");
    curl_easy_setopt(easy, CURLOPT_URL, allowed.c_str());
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    const CURLcode followed = perform_on_multi(easy);
    EXPECT_EQ(followed, CURLE_OK) << curl_easy_strerror(followed);
    EXPECT_EQ(refused_hop(easy, followed), std::nullopt);
    curl_easy_cleanup(easy);
    EXPECT_EQ(mirrored.load(), 1);
}

// What a stream's receiver saw, in order.
struct Received {
    std::vector<HttpHead> heads;
    std::vector<std::string> chunks;
    std::size_t chunks_before_head = 0;

    std::string body() const {
        std::string out;
        for (const auto& chunk : chunks) out += chunk;
        return out;
    }
};

HttpStream receive_into(Received& r, std::size_t buffer_size = 64 * 1024) {
    HttpStream stream;
    stream.buffer_size = buffer_size;
    stream.on_head = [&r](const HttpHead& head) {
        r.chunks_before_head = r.chunks.size();
        r.heads.push_back(head);
        return true;
    };
    stream.on_data = [&r](std::string_view chunk) {
        r.chunks.emplace_back(chunk);
        return true;
    };
    return stream;
}

std::string pattern(std::size_t n) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>('a' + i % 26);
    return out;
}

// send() holds a body to a limit as it arrives, whether or not its length was announced.
TEST(HttpClient, ABodyPastItsLimitFailsAsItArrives) {
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    using Framing = test_kit::Answer::Framing;
    struct Case {
        std::size_t size;
        Framing framing;
        std::optional<std::uint64_t> request_limit;  // else the client's 1000
        bool fits;
    };
    const std::vector<Case> cases = {
        {999, Framing::Length, std::nullopt, true},   {1000, Framing::Length, std::nullopt, true},
        {1001, Framing::Length, std::nullopt, false}, {999, Framing::Chunked, std::nullopt, true},
        {1000, Framing::Chunked, std::nullopt, true}, {1001, Framing::Chunked, std::nullopt, false},
        {5000, Framing::Chunked, 5000, true},         {1000, Framing::Length, 999, false},
    };
    HttpClientOptions options;
    options.body_limit = 1000;
    const HttpClient client(options);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.size << (c.framing == Framing::Chunked ? " chunked" : "") << " limit "
                     << c.request_limit.value_or(1000));
        test_kit::Answer answer = test_kit::Answer::json(pattern(c.size));
        answer.framing = c.framing;
        server.answer("/doc", answer);
        HttpRequest request = get(server.base() + "/doc");
        request.body_limit = c.request_limit;
        const auto response = client.send(request);
        if (c.fits) {
            ASSERT_TRUE(response) << response.error().message;
            EXPECT_EQ(response->body, pattern(c.size));
        } else {
            ASSERT_FALSE(response);
            EXPECT_EQ(response.error().message,
                      "GET " + request.url + ": the body exceeds the limit of " +
                          std::to_string(c.request_limit.value_or(1000)) + " bytes");
        }
    }

    // A length announced past the limit fails before the body is read: this one would
    // otherwise end as a broken transfer.
    test_kit::Answer announced = test_kit::Answer::json(pattern(10));
    announced.framing = Framing::CutShort;
    announced.announced = 1001;
    server.answer("/announced", announced);
    const auto early = client.send(get(server.base() + "/announced"));
    ASSERT_FALSE(early);
    EXPECT_THAT(early.error().message, HasSubstr("the body exceeds the limit of 1000 bytes"));

    // Another status keeps its answer: the body, read for its diagnosis, is cut at the limit.
    test_kit::Answer missing = test_kit::Answer::with(404, pattern(1500));
    missing.framing = Framing::Chunked;
    server.answer("/missing", missing);
    const auto refused = client.send(get(server.base() + "/missing"));
    ASSERT_TRUE(refused) << refused.error().message;
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(refused->body, pattern(1000));

    // stream() holds to a limit only when its request sets one.
    server.answer("/big", test_kit::Answer::json(pattern(3000)));
    Received unlimited;
    ASSERT_TRUE(client.stream(get(server.base() + "/big"), receive_into(unlimited)));
    EXPECT_EQ(unlimited.body(), pattern(3000));
    HttpRequest limited = get(server.base() + "/big");
    limited.body_limit = 2999;
    Received cut;
    const auto end = client.stream(limited, receive_into(cut));
    ASSERT_FALSE(end);
    EXPECT_THAT(end.error().message, HasSubstr("the body exceeds the limit of 2999 bytes"));
}

TEST(HttpClientStream, HandsTheHeadOnceBeforeTheBodyInChunks) {
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const std::string body = pattern(200'000);
    test_kit::Answer sized = test_kit::Answer::json(body);
    sized.headers = {{"X-Tag", "t1"}};
    server.answer("/sized", sized);
    test_kit::Answer chunked = test_kit::Answer::json(body);
    chunked.framing = test_kit::Answer::Framing::Chunked;
    server.answer("/chunked", chunked);
    const HttpClient client;

    Received r;
    auto end = client.stream(get(server.base() + "/sized"), receive_into(r, 16 * 1024));
    ASSERT_TRUE(end) << end.error().message;
    EXPECT_FALSE(end->stopped);
    ASSERT_EQ(r.heads.size(), 1u);
    EXPECT_EQ(r.chunks_before_head, 0u);
    EXPECT_EQ(r.heads[0].status, 200);
    EXPECT_EQ(r.heads[0].length, 200'000u);
    const auto tag = std::find_if(r.heads[0].headers.begin(), r.heads[0].headers.end(),
                                  [](const HttpHeader& h) { return h.name == "X-Tag"; });
    ASSERT_NE(tag, r.heads[0].headers.end());
    EXPECT_EQ(tag->value, "t1");
    EXPECT_EQ(r.body(), body);
    EXPECT_GT(r.chunks.size(), 1u);
    for (const auto& chunk : r.chunks) EXPECT_LE(chunk.size(), 16u * 1024u);
    // The body went to the receiver, not into the answer.
    EXPECT_EQ(end->head.status, 200);
    EXPECT_TRUE(end->response.body.empty());

    Received c;
    auto chunked_end = client.stream(get(server.base() + "/chunked"), receive_into(c));
    ASSERT_TRUE(chunked_end) << chunked_end.error().message;
    ASSERT_EQ(c.heads.size(), 1u);
    EXPECT_EQ(c.heads[0].length, std::nullopt);
    EXPECT_EQ(c.body(), body);

    // An answer without a body still has its head.
    Received missing;
    auto missing_end = client.stream(get(server.base() + "/nothing"), receive_into(missing));
    ASSERT_TRUE(missing_end) << missing_end.error().message;
    ASSERT_EQ(missing.heads.size(), 1u);
    EXPECT_EQ(missing.heads[0].status, 404);
    EXPECT_TRUE(missing.chunks.empty());
}

TEST(HttpClientStream, EitherReceiverFunctionStopsTheTransferWithoutError) {
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    server.answer("/big", test_kit::Answer::json(pattern(300'000)));
    const HttpClient client;

    Received r;
    HttpStream stream = receive_into(r, 16 * 1024);
    stream.on_data = [&r](std::string_view chunk) {
        r.chunks.emplace_back(chunk);
        return false;
    };
    auto end = client.stream(get(server.base() + "/big"), stream);
    ASSERT_TRUE(end) << end.error().message;
    EXPECT_TRUE(end->stopped);
    EXPECT_EQ(end->head.status, 200);
    EXPECT_EQ(r.chunks.size(), 1u);

    Received h;
    HttpStream refuse = receive_into(h);
    refuse.on_head = [&h](const HttpHead& head) {
        h.heads.push_back(head);
        return false;
    };
    auto refused = client.stream(get(server.base() + "/big"), refuse);
    ASSERT_TRUE(refused) << refused.error().message;
    EXPECT_TRUE(refused->stopped);
    EXPECT_EQ(h.heads.size(), 1u);
    EXPECT_TRUE(h.chunks.empty());
}

TEST(HttpClientStream, ABodyShorterThanAnnouncedIsAnError) {
    test_kit::ScriptedServer server;
    ASSERT_TRUE(server.start());
    test_kit::Answer cut = test_kit::Answer::json(pattern(600));
    cut.framing = test_kit::Answer::Framing::CutShort;
    cut.announced = 1000;
    server.answer("/cut", cut);
    const HttpClient client;

    Received r;
    const std::string url = server.base() + "/cut";
    auto end = client.stream(get(url), receive_into(r));
    ASSERT_FALSE(end);
    EXPECT_THAT(end.error().message, ::testing::StartsWith("GET " + url + ": "));
    EXPECT_NE(end.error().code, 0);
    ASSERT_EQ(r.heads.size(), 1u);
    EXPECT_EQ(r.heads[0].length, 1000u);
}

}  // namespace
}  // namespace platform
