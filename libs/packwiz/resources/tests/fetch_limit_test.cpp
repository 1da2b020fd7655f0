#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "packwiz/resources/fetch.hpp"
#include "test_kit/local_server.hpp"

namespace packwiz {
namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

// Kibibytes of this process's peak resident memory.
long peak_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
}

// The peak after resetting it to what is resident now (where the kernel lets us), so that
// the growth of one call stands alone.
long reset_peak_kib() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak_kib();
}

template <class T>
std::optional<modplatform::PackwizError> failure(modplatform::PackResult<T> result) {
    if (result) return std::nullopt;
    return std::move(result.error());
}

// A server that sends a body forever, with no length, until the client goes away. Not
// chunked: the server library then copies each block on its way out, and under the
// sanitizer every freed copy stays resident, which would be counted against the client.
struct EndlessHost {
    EndlessHost() {
        server.http.Get(R"(/p/.*)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider("application/toml",
                                          [](std::size_t, httplib::DataSink& sink) {
                                              static const std::string block(64 * 1024, 'a');
                                              return sink.write(block.data(), block.size());
                                          });
        });
    }
    // Stopped before the members its handlers use go away.
    ~EndlessHost() { server.stop(); }
    test_kit::LocalServer server;
};

TEST(FetchLimit, AnEndlessDocumentStopsAtItsLimitAndTheProcessStaysSmall) {
    EndlessHost host;
    ASSERT_TRUE(host.server.start());
    const modplatform::PackwizClient client = modplatform::build_http_client();
    const std::string limit_text = ": the body exceeds the limit of 16777216 bytes";
    const std::string pack = host.server.url("/p/pack.toml");
    const std::string metafile = host.server.url("/p/mods/sodium.pw.toml");

    struct Case {
        const char* what;
        std::function<std::optional<modplatform::PackwizError>()> fetch;  // its failure
        std::string location;
    };
    const std::vector<Case> cases = {
        {"pack.toml", [&] { return failure(fetch_pack_toml(client, pack)); }, pack},
        {"metafile as text", [&] { return failure(fetch_text(client, metafile)); }, metafile},
        {"metafile with a digest", [&] { return failure(fetch_bytes(client, metafile)); },
         metafile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long before = reset_peak_kib();
        const auto failed = c.fetch();
        const long grown = peak_kib() - before;
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->kind(), modplatform::PackwizError::Kind::Network);
        EXPECT_EQ(failed->message(), "network error: GET " + c.location + limit_text);
        ASSERT_GT(before, 0);
        // The address sanitizer's own bookkeeping included; the thread sanitizer's shadow of
        // every byte touched is several times the bytes themselves, so there the peak says
        // nothing of the client.
        if (!kThreadSanitizer) {
            EXPECT_LT(grown, 64 * 1024) << "grew by " << grown << " KiB";
        }
    }
}

}  // namespace
}  // namespace packwiz
