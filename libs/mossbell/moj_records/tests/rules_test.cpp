#include "mossbell/moj_records/rules.hpp"

#include <gtest/gtest.h>

#include "mossbell/testing/read_as.hpp"

namespace mossbell {
namespace {

using testing::Case;
using testing::read_as;
using testing::read_buffered;

TEST(RuleJson, ReadsObjectAndArrayForms) {
    const Case cases[] = {
        {R"({"action":"allow"})",
         R"({"action":"allow","os":{"name":null,"arch":null,"version":null},"features":{}})"},
        {R"(["allow"])",
         R"({"action":"allow","os":{"name":null,"arch":null,"version":null},"features":{}})"},
        {R"(["disallow",{"name":"osx"}])",
         R"({"action":"disallow","os":{"name":"osx","arch":null,"version":null},"features":{}})"},
        {R"({"action":{"disallow":null}})",
         R"({"action":"disallow","os":{"name":null,"arch":null,"version":null},"features":{}})"},
        {R"({"os":{"name":"windows","extra":[1]},"action":"allow","note":{}})",
         R"({"action":"allow","os":{"name":"windows","arch":null,"version":null},"features":{}})"},
        {R"({"action":"allow","os":{"version":"^10\\.","arch":"x86"}})",
         R"({"action":"allow","os":{"name":null,"arch":"x86","version":"^10\\."},"features":{}})"},
        {R"({"action":"allow","features":{"has_custom_resolution":true,"has_custom_resolution":false}})",
         R"({"action":"allow","os":{"name":null,"arch":null,"version":null},"features":{"has_custom_resolution":false}})"},
        {R"({"action":"allow","os":["windows",null,null]})",
         R"({"action":"allow","os":{"name":"windows","arch":null,"version":null},"features":{}})"},
        {R"({"action":"allow","os":null})",
         "os: invalid type: null, expected struct RuleOs at line 1 column 27"},
        {R"({"action":"allow","features":null})",
         "features: invalid type: null, expected a map at line 1 column 33"},
        {R"({"os":{}})", "missing field `action` at line 1 column 9"},
        {R"({"action":"Allow"})",
         "action: unknown variant `Allow`, expected `allow` or `disallow` at line 1 column 17"},
        {R"({"action":{"allow":1}})",
         "action: invalid type: integer `1`, expected unit at line 1 column 20"},
        {R"({"action":{"allow":null,"deny":null}})", "action: expected value at line 1 column 23"},
        {R"({"action":{}})", "action: expected value at line 1 column 12"},
        {R"({"action":{1:null}})", "action: key must be a string at line 1 column 12"},
        {R"({"action":3})", "action: expected value at line 1 column 11"},
        {R"({"action":null})", "action: expected value at line 1 column 11"},
        {R"({"action":"allow","action":"allow"})", "duplicate field `action` at line 1 column 26"},
        {R"([])", "invalid length 0, expected struct Rule with 3 elements at line 1 column 2"},
        {R"(["allow",{},{},1])", "trailing characters at line 1 column 16"},
        {R"("allow")", "invalid type: string \"allow\", expected struct Rule at line 1 column 7"},
        {R"({"action":"allow","os":["windows"]})",
         "os: invalid length 1, expected struct RuleOs with 3 elements at line 1 column 34"},
        {R"({"action":"allow","os":{"name":5}})",
         "os.name: invalid type: integer `5`, expected a string at line 1 column 32"},
        {R"({"action":"allow","os":{"version":10}})",
         "os.version: invalid type: integer `10`, expected a string regex at line 1 column 36"},
        {R"({"action":"allow","os":{"version":"(ab"}})",
         "os.version: missing ): (ab at line 1 column 39"},
        {R"({"action":"allow","os":{"version":"(a)\\1"}})",
         "os.version: invalid escape sequence: \\1 at line 1 column 42"},
        {R"({"action":"allow","features":{"x":"yes"}})",
         "features.x: invalid type: string \"yes\", expected a boolean at line 1 column 39"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_as<Rule>(c.input), c.want) << c.input;
}

TEST(RuleJson, KeepsTheCompiledPatternWithItsText) {
    auto rule = json::read_text<Rule>(R"({"action":"allow","os":{"version":"^6\\.1\\b"}})");
    ASSERT_TRUE(rule);
    ASSERT_TRUE(rule->os.version);
    EXPECT_EQ(rule->os.version->source, "^6\\.1\\b");
    Rule copy = *rule;
    EXPECT_EQ(copy.os.version->compiled, rule->os.version->compiled);
    EXPECT_TRUE(copy.os.version->search("6.1.0-18-amd64"));
    EXPECT_FALSE(copy.os.version->search("16.1"));
}

TEST(RuleJson, BufferedValuesReportInTheirOwnWords) {
    const Case cases[] = {
        {R"(["allow",null])", "invalid type: null, expected struct RuleOs"},
        {R"({"action":3})", "invalid type: integer `3`, expected string or map"},
        {R"({"action":{}})", "invalid value: map, expected map with a single key"},
        {R"({"action":{"allow":null,"x":null}})",
         "invalid value: map, expected map with a single key"},
        {R"(["allow",{},{},1])", "invalid length 4, expected 3 elements in sequence"},
        {R"({"action":"allow","os":[null,null,null,null]})",
         "invalid length 4, expected 3 elements in sequence"},
        {R"({"action":{"allow":null}})",
         R"({"action":"allow","os":{"name":null,"arch":null,"version":null},"features":{}})"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_buffered<Rule>(c.input), c.want) << c.input;
}

TEST(RuleJson, AMissingListStaysApartFromAnEmptyOne) {
    auto absent = json::read_text<std::optional<RuleList>>("null");
    auto empty = json::read_text<std::optional<RuleList>>("[]");
    ASSERT_TRUE(absent && empty);
    EXPECT_FALSE(absent->has_value());
    ASSERT_TRUE(empty->has_value());
    EXPECT_TRUE((*empty)->empty());
    EXPECT_EQ(read_as<RuleList>(R"({})"),
              "invalid type: map, expected a sequence at line 1 column 0");
    EXPECT_EQ(read_as<RuleList>(R"([{"action":"allow"},"allow"])"),
              "[1]: invalid type: string \"allow\", expected struct Rule at line 1 column 27");
}

const platform::HostIdentity kLinux{"linux", "x86_64", "6.1.0-18-amd64", "linux", "linux", ':'};
const platform::HostIdentity kWindows{"windows", "x86_64",      "10.0.19045",
                                      "windows", "windows-x64", ';'};
const platform::HostIdentity kWindows32{"windows", "x86",         "6.1.7601",
                                        "windows", "windows-x86", ';'};

std::optional<RuleList> rules(std::string_view text) {
    auto r = json::read_text<std::optional<RuleList>>(text);
    EXPECT_TRUE(r) << r.error().to_string();
    return r ? *r : std::nullopt;
}

TEST(RuleEvaluation, LastMatchingRuleDecides) {
    struct Row {
        const char* rules;
        FeatureSet features;
        bool linux, windows, windows32;
    };
    const Row rows[] = {
        {"null", {}, true, true, true},
        {"[]", {}, false, false, false},
        {R"([{"action":"allow"}])", {}, true, true, true},
        {R"([{"action":"disallow"}])", {}, false, false, false},
        // allow everywhere but one system
        {R"([{"action":"allow"},{"action":"disallow","os":{"name":"windows"}}])",
         {},
         true,
         false,
         false},
        // only one system; the architecture and version compared as the format says
        {R"([{"action":"allow","os":{"name":"linux"}}])", {}, true, false, false},
        {R"([{"action":"allow","os":{"arch":"x86"}}])", {}, false, false, true},
        {R"([{"action":"allow","os":{"name":"windows","version":"^10\\."}}])",
         {},
         false,
         true,
         false},
        {R"([{"action":"allow","os":{"version":"0\\.19"}}])",
         {},
         false,
         true,
         false},  // searched, not anchored
        {R"([{"action":"allow","os":{"name":"Linux"}}])", {}, false, false, false},  // exact text
        {R"([{"action":"allow","features":{"is_demo_user":true}}])", {}, false, false, false},
        {R"([{"action":"allow","features":{"is_demo_user":true}}])",
         {"is_demo_user"},
         true,
         true,
         true},
        {R"([{"action":"allow","features":{"is_demo_user":false}}])", {}, true, true, true},
        {R"([{"action":"allow","features":{"is_demo_user":true,"has_custom_resolution":true}}])",
         {"is_demo_user"},
         false,
         false,
         false},
        // a later disallow that does not match leaves the earlier allow standing
        {R"([{"action":"allow"},{"action":"disallow","os":{"name":"osx"}}])", {}, true, true, true},
    };
    for (const auto& row : rows) {
        auto list = rules(row.rules);
        EXPECT_EQ(rules_allow(list, kLinux, row.features), row.linux) << row.rules;
        EXPECT_EQ(rules_allow(list, kWindows, row.features), row.windows) << row.rules;
        EXPECT_EQ(rules_allow(list, kWindows32, row.features), row.windows32) << row.rules;
    }
}

}  // namespace
}  // namespace mossbell
