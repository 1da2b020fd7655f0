#include "modplatform/client/answer_cache.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "test_kit/files.hpp"

namespace modplatform {
namespace {

using ::testing::ElementsAre;

// Every file below `root`, relative to it, sorted.
std::vector<std::string> files_below(const std::filesystem::path& root) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(root)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            out.push_back(std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AnswerCache, APlainKeyRoundTripsInAFolderItCreates) {
    test_kit::TempDir tmp;
    const auto dir = tmp.path() / "shared" / "modrinth-cache";
    EXPECT_EQ(read_cache_entry(dir, "ver-abc", kModrinthCacheSuffix), std::nullopt);

    write_cache_entry(dir, "ver-abc", kModrinthCacheSuffix, "{\"a\":1}");
    EXPECT_EQ(read_cache_entry(dir, "ver-abc", kModrinthCacheSuffix), "{\"a\":1}");
    EXPECT_EQ(test_kit::contents(dir / "ver-abc.v2.json"), "{\"a\":1}");
    // The suffix belongs to the name: the other cache's entry is another file.
    EXPECT_EQ(read_cache_entry(dir, "ver-abc", kCurseforgeCacheSuffix), std::nullopt);

    write_cache_entry(dir, "ver-abc", kModrinthCacheSuffix, "{\"a\":2}");
    write_cache_entry(dir, "f-1-2", kCurseforgeCacheSuffix, "x");
    EXPECT_EQ(read_cache_entry(dir, "ver-abc", kModrinthCacheSuffix), "{\"a\":2}");
    // Replaced through a temporary file that is gone once the entry is in place.
    EXPECT_THAT(files_below(tmp.path()), ElementsAre("shared/modrinth-cache/f-1-2.v1.json",
                                                     "shared/modrinth-cache/ver-abc.v2.json"));
}

TEST(AnswerCache, AKeyThatIsNotOnePlainComponentIsNeitherReadNorWritten) {
    test_kit::TempDir tmp;
    const auto dir = tmp.path() / "cache";
    // Files where a careless join of each key would land.
    test_kit::write_file(dir / "a" / "b.v2.json", "inside");
    test_kit::write_file(tmp.path() / "..v2.json", "beside");
    test_kit::write_file(dir / "...v2.json", "dots");
    const auto before = files_below(tmp.path());
    for (const char* key : {"..", ".", "a/b", "../x", "a\\b", "", "/abs"}) {
        EXPECT_EQ(read_cache_entry(dir, key, kModrinthCacheSuffix), std::nullopt) << key;
        write_cache_entry(dir, key, kModrinthCacheSuffix, "written");
    }
    EXPECT_EQ(files_below(tmp.path()), before);
    for (const auto& file : before) EXPECT_NE(test_kit::contents(tmp.path() / file), "written");
}

TEST(AnswerCache, AWriteThatCannotHappenIsIgnored) {
    test_kit::TempDir tmp;
    // The cache folder's place is taken by a file.
    test_kit::write_file(tmp.path() / "cache", "not a folder");
    write_cache_entry(tmp.path() / "cache", "key", kModrinthCacheSuffix, "x");
    EXPECT_EQ(read_cache_entry(tmp.path() / "cache", "key", kModrinthCacheSuffix), std::nullopt);
    EXPECT_THAT(files_below(tmp.path()), ElementsAre("cache"));
}

}  // namespace
}  // namespace modplatform
