#include "vexora-core/skins/skin_client.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "test_kit/local_server.hpp"

namespace vexora {
namespace {

// One request the fake game services received.
struct Seen {
    std::string method;
    std::string path;
    std::string authorization;  // "<absent>" when not sent
    std::string content_type;
    std::string user_agent;
    std::string body;
    std::vector<httplib::MultipartFormData> parts;
};

std::string header(const httplib::Request& r, const char* name) {
    return r.has_header(name) ? r.get_header_value(name) : "<absent>";
}

// The game services and a texture host on 127.0.0.1: every route answers `status` with `body`
// and records what it was sent.
class FakeServices : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~FakeServices() { server_.stop(); }
    void SetUp() override {
        auto handler = [this](const httplib::Request& r, httplib::Response& res) {
            std::lock_guard hold(mutex_);
            Seen s{r.method,
                   r.path,
                   header(r, "Authorization"),
                   header(r, "Content-Type"),
                   header(r, "User-Agent"),
                   r.body,
                   {}};
            for (const auto& [name, part] : r.files) s.parts.push_back(part);
            seen_.push_back(std::move(s));
            res.status = status_;
            res.set_content(body_, "application/json");
        };
        for (const char* path : {"/minecraft/profile", "/minecraft/profile/skins",
                                 "/minecraft/profile/capes/active", "/textures/skin.png"}) {
            server_.http.Get(path, handler);
            server_.http.Post(path, handler);
            server_.http.Put(path, handler);
            server_.http.Delete(path, handler);
        }
        ASSERT_TRUE(server_.start());
        endpoints_.game_services = server_.base();
    }

    void answer(int status, std::string body = {}) {
        std::lock_guard hold(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::vector<Seen> seen() {
        std::lock_guard hold(mutex_);
        return seen_;
    }
    CoreResult<SkinProfile> profile_for(std::string body) {
        answer(200, std::move(body));
        return fetch_skin_profile(endpoints_, "tok-1");
    }

    test_kit::LocalServer server_;
    platform::Endpoints endpoints_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    int status_ = 200;
    std::string body_;
};

// The failure, or Cancelled standing for a success the test did not expect.
template <class T>
CoreError error_of(const CoreResult<T>& r) {
    return r ? CoreError::cancelled() : r.error();
}

const std::vector<std::uint8_t> kPng = {0x89, 'P', 'N', 'G', 0x00, '\r', '\n', 0xff, 0x00};

TEST_F(FakeServices, TheProfileIsReadWithTheBearerTokenAndMappedForTheSkinScreen) {
    struct Case {
        const char* reply;
        const char* view;
    };
    const Case cases[] = {
        // The ACTIVE skin wins over an earlier one; a variant in capitals is still slim; the
        // alias names a cape, or its id when empty; only "ACTIVE" exactly is active.
        {R"({"id":"p1","name":"Steve","extra":[1],
             "skins":[{"id":"s0","state":"INACTIVE","url":"http://t/old","variant":"CLASSIC"},
                      {"state":"ACTIVE","url":"http://t/now","variant":"SLIM"}],
             "capes":[{"id":"c1","state":"ACTIVE","url":"http://t/c1","alias":"Migrator"},
                      {"id":"c2","state":"active","url":"","alias":""}]})",
         R"({"id":"p1","name":"Steve","skin_url":"https://t/now","model":"slim","capes":[{"id":"c1","name":"Migrator","url":"https://t/c1","active":true},{"id":"c2","name":"c2","url":"","active":false}]})"},
        // No ACTIVE skin: the first one; its other scheme is kept.
        {R"({"id":"p2","name":"Alex","skins":[{"state":"x","url":"HTTP://t/a","variant":"slimmer"},
                                             {"state":"y","url":"http://t/b","variant":"slim"}]})",
         R"({"id":"p2","name":"Alex","skin_url":"HTTP://t/a","model":"classic","capes":[]})"},
        // No skins, and a current skin without a url: no skin_url, classic.
        {R"({"id":"p3","name":"N","skins":[]})",
         R"({"id":"p3","name":"N","skin_url":null,"model":"classic","capes":[]})"},
        {R"({"skins":[{"state":"ACTIVE","variant":"slim"}]})",
         R"({"id":"","name":"","skin_url":null,"model":"slim","capes":[]})"},
    };
    for (const Case& c : cases) {
        auto profile = profile_for(c.reply);
        ASSERT_TRUE(profile) << profile.error().message();
        EXPECT_EQ(serialize_SkinProfile(*profile), c.view) << c.reply;
    }
    const auto requests = seen();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/minecraft/profile");
    EXPECT_EQ(requests[0].authorization, "Bearer tok-1");
    EXPECT_EQ(requests[0].user_agent, "VexoraLauncher");
}

TEST_F(FakeServices, AProfileThatIsNotTheRecordFailsToDecode) {
    for (const char* reply : {R"({"capes":[{"state":"ACTIVE"}]})", R"({"id":"a","id":"b"})",
                              R"({"skins":{}})", "not json", R"({"id":"p"} trailing)"}) {
        auto profile = profile_for(reply);
        ASSERT_FALSE(profile) << reply;
        EXPECT_EQ(profile.error().kind(), CoreError::Kind::Remote);
        EXPECT_TRUE(
            profile.error().message().starts_with("remote request failed: decode profile: "))
            << profile.error().message();
        EXPECT_EQ(profile.error().message().find("tok-1"), std::string::npos);
    }
}

TEST_F(FakeServices, EveryGameServicesCallSharesTheStatusRule) {
    const std::vector<std::function<CoreError(const platform::Endpoints&)>> calls = {
        [](const platform::Endpoints& e) { return error_of(fetch_skin_profile(e, "tok")); },
        [](const platform::Endpoints& e) { return error_of(upload_skin(e, "tok", kPng, "slim")); },
        [](const platform::Endpoints& e) { return error_of(set_active_cape(e, "tok", "c1")); },
        [](const platform::Endpoints& e) {
            return error_of(set_active_cape(e, "tok", std::nullopt));
        },
    };
    struct Case {
        int status;
        const char* message;
    };
    const Case cases[] = {
        {401, "session expired"},
        {403, "session expired"},
        {404, "remote request failed: minecraft services -> 404 Not Found"},
        {500, "remote request failed: minecraft services -> 500 Internal Server Error"},
        {599, "remote request failed: minecraft services -> 599 <unknown status code>"},
    };
    for (const auto& call : calls)
        for (const Case& c : cases) {
            answer(c.status, R"({"error":"x"})");
            const CoreError error = call(endpoints_);
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.is(CoreError::Kind::SessionExpired),
                      c.status == 401 || c.status == 403);
        }
    // Success bodies of the upload and cape calls are not read.
    answer(204, "not json");
    EXPECT_TRUE(upload_skin(endpoints_, "tok", kPng, "classic"));
    EXPECT_TRUE(set_active_cape(endpoints_, "tok", "c1"));
}

TEST_F(FakeServices, AServiceThatCannotBeReachedIsRemoteWithTheClientsText) {
    server_.stop();
    auto profile = fetch_skin_profile(endpoints_, "tok-secret");
    ASSERT_FALSE(profile);
    EXPECT_EQ(profile.error().kind(), CoreError::Kind::Remote);
    EXPECT_NE(profile.error().message().find(server_.base() + "/minecraft/profile"),
              std::string::npos)
        << profile.error().message();
    EXPECT_EQ(profile.error().message().find("tok-secret"), std::string::npos);
}

TEST_F(FakeServices, TheSkinIsUploadedAsATwoPartForm) {
    for (auto [model, variant] : {std::pair{"slim", "slim"},
                                  {"SLIM", "classic"},
                                  {"classic", "classic"},
                                  {"", "classic"}}) {
        ASSERT_TRUE(upload_skin(endpoints_, "tok-2", kPng, model));
        const Seen s = seen().back();
        EXPECT_EQ(s.method, "POST");
        EXPECT_EQ(s.path, "/minecraft/profile/skins");
        EXPECT_EQ(s.authorization, "Bearer tok-2");
        EXPECT_TRUE(s.content_type.starts_with("multipart/form-data; boundary=")) << s.content_type;
        ASSERT_EQ(s.parts.size(), 2u);
        for (const auto& part : s.parts) {
            if (part.name == "variant") {
                EXPECT_EQ(part.content, variant) << model;
                EXPECT_EQ(part.filename, "");
            } else {
                EXPECT_EQ(part.name, "file");
                EXPECT_EQ(part.filename, "skin.png");
                EXPECT_EQ(part.content_type, "image/png");
                EXPECT_EQ(part.content, std::string(kPng.begin(), kPng.end()));
            }
        }
    }
}

TEST_F(FakeServices, ACapeIsShownWithPutAndHiddenWithDelete) {
    ASSERT_TRUE(set_active_cape(endpoints_, "tok", std::string("c-\"1")));
    ASSERT_TRUE(set_active_cape(endpoints_, "tok", std::string()));
    ASSERT_TRUE(set_active_cape(endpoints_, "tok", std::nullopt));
    const auto s = seen();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].method, "PUT");
    EXPECT_EQ(s[0].path, "/minecraft/profile/capes/active");
    EXPECT_EQ(s[0].content_type, "application/json");
    EXPECT_EQ(s[0].body, R"({"capeId":"c-\"1"})");
    EXPECT_EQ(s[0].authorization, "Bearer tok");
    EXPECT_EQ(s[1].body, R"({"capeId":""})");
    EXPECT_EQ(s[2].method, "DELETE");
    EXPECT_EQ(s[2].path, "/minecraft/profile/capes/active");
    EXPECT_EQ(s[2].body, "");
    EXPECT_EQ(s[2].content_type, "<absent>");
    EXPECT_EQ(s[2].authorization, "Bearer tok");
}

TEST_F(FakeServices, TheCapeFollowsOnlyASuccessfulUpload) {
    answer(500);
    EXPECT_FALSE(upload_skin_and_cape(endpoints_, "tok", kPng, "slim", "c1"));
    ASSERT_EQ(seen().size(), 1u);

    answer(200);
    ASSERT_TRUE(upload_skin_and_cape(endpoints_, "tok", kPng, "slim", std::nullopt));
    const auto s = seen();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].method, "POST");
    EXPECT_EQ(s[2].method, "DELETE");
}

TEST_F(FakeServices, ATextureIsTheBodyOfAnHttpAddressFetchedWithoutAToken) {
    answer(200, std::string(kPng.begin(), kPng.end()));
    auto texture = download_skin_texture(server_.url("/textures/skin.png"));
    ASSERT_TRUE(texture) << texture.error().message();
    EXPECT_EQ(*texture, kPng);
    EXPECT_EQ(seen().back().authorization, "<absent>");
    EXPECT_EQ(seen().back().user_agent, "VexoraLauncher");

    // A scheme in capitals is still http.
    std::string upper = server_.url("/textures/skin.png");
    upper.replace(0, 4, "HTTP");
    EXPECT_TRUE(download_skin_texture(upper));

    // 401 and 403 are nothing special here.
    for (auto [status, message] :
         {std::pair{404, "remote request failed: texture -> 404 Not Found"},
          {401, "remote request failed: texture -> 401 Unauthorized"},
          {403, "remote request failed: texture -> 403 Forbidden"}}) {
        answer(status);
        auto failed = download_skin_texture(server_.url("/textures/skin.png"));
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().kind(), CoreError::Kind::Remote);
        EXPECT_EQ(failed.error().message(), message);
    }
}

TEST_F(FakeServices, ATextureAddressOfAnotherSchemeFailsLikeARequestThatCannotBeSent) {
    const auto before = seen().size();
    for (const char* url : {"file:///etc/hostname", "FILE:///etc/hostname",
                            "ftp://127.0.0.1/skin.png", "data:,x", "/etc/hostname", ""}) {
        auto texture = download_skin_texture(url);
        ASSERT_FALSE(texture) << url;
        EXPECT_EQ(texture.error().kind(), CoreError::Kind::Remote) << url;
        EXPECT_TRUE(texture.error().message().starts_with("remote request failed: GET "))
            << texture.error().message();
    }
    EXPECT_EQ(seen().size(), before);
}

TEST(HttpsUrl, OnlyALowerCaseHttpSchemeIsForced) {
    for (auto [in, out] : {std::pair{"http://a/b", "https://a/b"},
                           {"https://a/b", "https://a/b"},
                           {"HTTP://a/b", "HTTP://a/b"},
                           {"ftp://a", "ftp://a"},
                           {"http:/a", "http:/a"},
                           {"", ""}})
        EXPECT_EQ(https_url(in), out);
}

}  // namespace
}  // namespace vexora
