// The value rules of the createmod API's loosely shaped members: picture addresses, texts out
// of strings or objects, name lists and ratings.
#include "vexora-core/schematic_web/createmod_values.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

// The expectation guards the tables below: a mistyped JSON text would otherwise turn into a null
// value, and many rows expect no result for null, so they would pass without testing anything.
json::Value parsed(std::string_view text) {
    auto v = json::parse_value(text);
    EXPECT_TRUE(v) << text;
    return v ? std::move(*v) : json::Value{};
}

class CreatemodValues : public ::testing::Test {
protected:
    // Both variables are cleared before a test body runs, so that the expected addresses depend on
    // endpoints_ alone and not on the environment the tests are started in.
    CreatemodValues() {
        env_.unset("SCHEMATICS_CACHE_BASE");
        env_.unset("CREATEMOD_CACHE_BASE");
        // The address carries a path of its own, so the cases also show that "/svc" survives the
        // joining.
        endpoints_.schematic_cache = "https://cache.example.org/svc";
    }
    test_kit::ScopedEnv env_;
    platform::Endpoints endpoints_;
};

TEST_F(CreatemodValues, ImageUrl) {
    struct Case {
        std::optional<std::string> id;
        std::string file;
        std::optional<std::string> expected;
    };
    // The rows follow an order of decisions. An empty file gives nothing, even with an id. A file
    // starting with "http" is returned unchanged and needs no id. Anything else is joined to the
    // service address and the id, and without an id there is no picture.
    const std::vector<Case> cases = {
        {std::nullopt, "", std::nullopt},
        {"r1", "", std::nullopt},
        {"r1", "https://img.example.org/a.png", "https://img.example.org/a.png"},
        {std::nullopt, "https://img.example.org/a.png", "https://img.example.org/a.png"},
        {"r1", "cover.png", "https://cache.example.org/svc/api/files/schematics/r1/cover.png"},
        {std::nullopt, "cover.png", std::nullopt},
        // Only the first four bytes count, in lower case; the parts are joined unescaped.
        {std::nullopt, "httpbin-picture.png", "httpbin-picture.png"},
        {"r1", "HTTPS://img.example.org/a.png",
         "https://cache.example.org/svc/api/files/schematics/r1/HTTPS://img.example.org/a.png"},
        {"a b", "c d.png", "https://cache.example.org/svc/api/files/schematics/a b/c d.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("<none>") + " | " + c.file);
        EXPECT_EQ(createmod_image_url(endpoints_, c.id, c.file), c.expected);
    }
    // Built on no service address, a bare name gives no picture; a full address stays.
    EXPECT_EQ(createmod_image_url(platform::Endpoints{}, "r1", "cover.png"), std::nullopt);
    EXPECT_EQ(createmod_image_url(platform::Endpoints{}, "r1", "http://x/a.png"), "http://x/a.png");
}

TEST_F(CreatemodValues, TextFieldTriesTheKeysInOrder) {
    constexpr std::array<std::string_view, 3> keys{"username", "Username", "name"};
    struct Case {
        std::string json;
        std::optional<std::string> expected;
    };
    // Under a key, an empty text or a value that is not text passes the turn to the next key:
    // {"username":5,"Username":null,"name":"Ann"} ends at "Ann". A value that is itself a string
    // is taken as it is, so "" gives an empty text and not an absent one.
    const std::vector<Case> cases = {
        {R"({"username":"","name":"Ann"})", "Ann"},
        {R"({"Username":"Bo"})", "Bo"},
        {R"({"username":"cy","Username":"Bo","name":"Ann"})", "cy"},
        {R"({"username":5,"Username":null,"name":"Ann"})", "Ann"},
        {R"({"USERNAME":"x","Name":"y"})", std::nullopt},
        {R"({"username":""})", std::nullopt},
        {R"({})", std::nullopt},
        {R"("")", ""},
        {R"("Dee")", "Dee"},
        {"7", std::nullopt},
        {"null", std::nullopt},
        {"true", std::nullopt},
        {R"(["Ann"])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(json_text_field(parsed(c.json), keys), c.expected);
    }
    EXPECT_EQ(createmod_author(std::nullopt), std::nullopt);
    // The author follows the same fall-through, from an empty username to name.
    EXPECT_EQ(createmod_author(parsed(R"({"username":"","name":"Ann"})")), "Ann");
}

TEST_F(CreatemodValues, NameListKeepsOrderAndRepeatsAndDropsTheRest) {
    // Strings are taken directly and objects through "name", then "Name" when the first is empty,
    // which yields "Late". The number, the null, the nested array and the empty names leave no gap
    // behind, and "stone" is listed twice because repeats are kept.
    const json::Value list =
        parsed(R"(["stone", {"name":"Trains"}, {"Name":"Farms"}, {"name":""}, 3, "", null,)"
               R"( ["nested"], {"name":"","Name":"Late"}, "stone"])");
    EXPECT_EQ(json_name_list(list.items()),
              (std::vector<std::string>{"stone", "Trains", "Farms", "Late", "stone"}));
    EXPECT_TRUE(json_name_list({}).empty());
}

TEST_F(CreatemodValues, Rating) {
    struct Case {
        std::string json;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {"4.5", 4.5},
        {"4", 4.0},
        {R"("4.5")", 4.5},
        {R"(" 3 ")", 3.0},
        {"\"\u00a02.5\u3000\"", 2.5},
        {R"("+2")", 2.0},
        {R"("1e1")", 10.0},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"-0.5", std::nullopt},
        {R"("0")", std::nullopt},
        {R"("-2")", std::nullopt},
        {R"("good")", std::nullopt},
        {R"("4.5 stars")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("nan")", std::nullopt},
        {R"("0x10")", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[4]", std::nullopt},
        {R"({"value":4})", std::nullopt},
        {"18446744073709551616", 18446744073709551616.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Exact comparison is fine here, as each expected number, 2^64 included, is exactly
        // representable as a double.
        EXPECT_EQ(createmod_rating(parsed(c.json)), c.expected);
    }
}

}  // namespace
}  // namespace vexora
