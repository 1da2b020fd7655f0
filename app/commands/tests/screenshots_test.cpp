// The screenshot_thumb command over a real PNG in a scratch data folder.
#include "app/commands/screenshots.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/testing/scratch_home.hpp"
#include "app/testing/test_doubles.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace app {
namespace {

// The command works in two stages: it checks the arguments and returns the work, which `call` then
// runs on the test's own thread. "refused" marks a failure of the first stage and "err" one of the
// second.
class ScreenshotThumbCommand : public testing::ScratchHome {
protected:
    std::string call(const std::string& args) {
        auto value = json::parse_value(args);
        EXPECT_TRUE(value) << args;
        Args a("screenshot_thumb", *value, false);
        Services services{state_, events_, main_, workers_};
        auto work = screenshot_thumb_command(a, services);
        if (!work) return "refused " + work.error();
        auto r = (*work)();
        return r ? "ok " + *r : "err " + r.error();
    }
    // `large` is pasted in as raw JSON, so callers pass the text true or false without quotes.
    std::string args(const std::filesystem::path& shot, const char* large) {
        std::string out = R"({"path":)";
        json::write_escaped(out, shot.string());
        return out + R"(,"large":)" + large + "}";
    }

    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    Workers workers_;
};

TEST_F(ScreenshotThumbCommand, AnswersAPathInTheThumbnailsFolderPerSize) {
    const auto shot = root_ / "screens" / "a.png";
    std::filesystem::create_directories(shot.parent_path());
    // A plain grey picture of 20 by 10 pixels with three bytes each, 600 bytes in all; a row takes
    // 60.
    const std::vector<unsigned char> pixels(20 * 10 * 3, 128);
    ASSERT_NE(stbi_write_png(shot.c_str(), 20, 10, 3, pixels.data(), 20 * 3), 0);

    const std::string small = call(args(shot, "false"));
    ASSERT_TRUE(small.starts_with("ok ")) << small;
    // Asking again gives the same path, while the large size gets a path of its own, so the two
    // cannot overwrite each other.
    EXPECT_EQ(call(args(shot, "false")), small);
    const std::string large = call(args(shot, "true"));
    ASSERT_TRUE(large.starts_with("ok ")) << large;
    EXPECT_NE(large, small);

    // Dropping the three characters of "ok " leaves a JSON string, which is parsed to get the
    // plain path back.
    auto answered = json::parse_value(small.substr(3));
    ASSERT_TRUE(answered && answered->kind() == json::Value::Kind::String) << small;
    const std::filesystem::path file(answered->as_string());
    EXPECT_EQ(file.parent_path(), data_ / "thumbnails");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST_F(ScreenshotThumbCommand, ArgumentAndWorkFailuresReachTheCaller) {
    EXPECT_TRUE(
        call(R"({"path":"/x.png","large":"yes"})").starts_with("refused invalid args `large`"));
    EXPECT_TRUE(call(R"({"large":true})").starts_with("refused invalid args `path`"));
    // A missing picture passes the argument check, so it fails in the work and carries the
    // system's own message.
    EXPECT_EQ(call(args(root_ / "gone.png", "true")),
              "err " + std::make_error_code(std::errc::no_such_file_or_directory).message());
}

}  // namespace
}  // namespace app
