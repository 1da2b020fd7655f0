/*
 * Fixes the compact JSON of the comparison records as exact text, covering key order, escaping and
 * default values; no repository or network is involved.
 */
#include "vexora-core/share_publish/share_compare.hpp"

#include <gtest/gtest.h>

namespace vexora {
namespace {

// No entries give "[]" rather than null, and the quotes inside a path must come out escaped.
TEST(ShareCompareCodecs, DiffEntriesAreCompactPathThenStatus) {
    EXPECT_EQ(serialize_ShareDiffEntries({}), "[]");
    EXPECT_EQ(
        serialize_ShareDiffEntries(
            {{"__pack_settings__", "modified"}, {"mods/a \"b\".pw.toml", "added"}}),
        R"([{"path":"__pack_settings__","status":"modified"},{"path":"mods/a \"b\".pw.toml","status":"added"}])");
}

// The first half shows the defaults, with the absent push time as null.
TEST(ShareCompareCodecs, RepoInfoKeysInTheirOrder) {
    EXPECT_EQ(
        serialize_ShareRepoInfo({}),
        R"({"size_kb":0,"pushed_at":null,"html_url":"","default_branch":"main","private":false,)"
        R"("stargazers":0,"forks":0,"file_count":0})");
    ShareRepoInfo info;
    // The largest 64-bit value, 2^64 - 1; a detour through a double would lose its last digits.
    info.size_kb = 18446744073709551615u;
    info.pushed_at = "2026-01-02T03:04:05Z";
    info.html_url = "https://host.example/o/r";
    // An empty branch set on purpose stays empty and is not turned back into "main".
    info.default_branch = "";
    info.private_repo = true;
    info.stargazers = 3;
    info.forks = 1;
    info.file_count = 5;
    EXPECT_EQ(serialize_ShareRepoInfo(info),
              R"({"size_kb":18446744073709551615,"pushed_at":"2026-01-02T03:04:05Z",)"
              R"("html_url":"https://host.example/o/r","default_branch":"","private":true,)"
              R"("stargazers":3,"forks":1,"file_count":5})");
}

}  // namespace
}  // namespace vexora
