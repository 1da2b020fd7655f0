/*
 * Pins the debug text of FabricError, character for character, for its own variants and for errors
 * wrapped from the Mojang and base layers. One table pairs a built error with the text wanted, and
 * a single loop compares them. No request is made: the metadata failures are put together by hand
 * and wrapped by the helper.
 */
#include "mossbell/fabric/fabric_error.hpp"

#include <gtest/gtest.h>

#include "mossbell/fabric/meta_client.hpp"

namespace mossbell {
namespace {

// Wraps in two steps: the metadata error and its origin become a base Internal error, which then
// becomes the Mojang(Base(...)) form of FabricError.
FabricError internal(FabricMetaError error, std::string origin) {
    return fabric_base_error(internal_error_of(std::move(error), std::move(origin)));
}

TEST(FabricErrorDebug, EachVariant) {
    using K = FabricMetaError::Kind;
    // The texts nest from the outside in. Optional versions print as None or Some("1.20.1"), and
    // quotes and backslashes inside a value are escaped, so 1.20 "pre"\1 prints as "1.20
    // \"pre\"\\1". The Request and Decode rows carry an address that is not printed as a field of
    // its own; the Request row shows one because its message contains it.
    const std::pair<FabricError, std::string_view> cases[] = {
        {{FabricError::LatestVersionNotFound{std::nullopt, true}},
         "LatestVersionNotFound { game_version: None, stable: true }"},
        {{FabricError::LatestVersionNotFound{"1.20.1", false}},
         R"(LatestVersionNotFound { game_version: Some("1.20.1"), stable: false })"},
        {{FabricError::GameVersionNotFound{"1.20 \"pre\"\\1"}},
         R"(GameVersionNotFound { game_version: "1.20 \"pre\"\\1" })"},
        {{FabricError::LoaderVersionNotFound{"1.20.1", "0.16.14"}},
         R"(LoaderVersionNotFound { game_version: "1.20.1", loader_version: "0.16.14" })"},
        {fabric_base_error(BaseError{BaseError::VersionNotFound{"fabric-1.20.1-0.16.14"}}),
         R"(Mojang(Base(VersionNotFound { version: "fabric-1.20.1-0.16.14" })))"},
        {fabric_base_error(BaseError{BaseError::DownloadResourcesCancelled{}}),
         "Mojang(Base(DownloadResourcesCancelled))"},
        {{MojangError{MojangError::LwjglFixNotFound{"1.8.9"}}},
         R"(Mojang(LwjglFixNotFound { version: "1.8.9" }))"},
        {internal({K::Status, "http://127.0.0.1:9/v2/versions/game", 500, {}},
                  "request all game versions"),
         R"(Mojang(Base(Internal { error: Status { code: 500, url: "http://127.0.0.1:9/v2/versions/game" }, origin: "request all game versions" })))"},
        {internal({K::Request, "http://127.0.0.1:9/v2/versions/loader/1.20.1", 0,
                   "GET http://127.0.0.1:9/v2/versions/loader/1.20.1: Couldn't connect to server"},
                  "request loader versions for game 1.20.1"),
         R"(Mojang(Base(Internal { error: Request("GET http://127.0.0.1:9/v2/versions/loader/1.20.1: Couldn't connect to server"), origin: "request loader versions for game 1.20.1" })))"},
        {internal({K::Decode, "http://x/v2/versions/loader/1.20.1/0.1/profile/json", 0,
                   "missing field `id` at line 1 column 2"},
                  "request version metadata for game 1.20.1 and loader 0.1"),
         R"(Mojang(Base(Internal { error: Decode("missing field `id` at line 1 column 2"), origin: "request version metadata for game 1.20.1 and loader 0.1" })))"},
        {fabric_base_error(internal_error("path is not relative or contains unsafe components",
                                          "fabric-1.20.1-a/b")),
         R"(Mojang(Base(Internal { error: "path is not relative or contains unsafe components", origin: "fabric-1.20.1-a/b" })))"},
    };
    for (const auto& [error, want] : cases) EXPECT_EQ(error.debug(), want);
}

}  // namespace
}  // namespace mossbell
