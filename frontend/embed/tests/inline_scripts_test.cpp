#include "frontend/embed/generator/inline_scripts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/embed/script_hash.hpp"

namespace {

using frontend::script_hash;
using frontend::embed_generator::inline_scripts;

TEST(InlineScripts, TakesTheTextOfScriptsWithoutSrcExactly) {
    const std::string html =
        "<!doctype html><html><head>"
        "<script type=\"module\" crossorigin src=\"/assets/index.js\"></script>"
        "<script src></script>"
        "<SCRIPT>alert('Hello, world.');</SCRIPT>"
        "<script data-src=\"x\">\n  boot();\n</script >"
        "<scripts>not a script</scripts>"
        "</head><body><div id=\"root\"></div><script type=module>import "
        "'./a.js'</script></body></html>";
    EXPECT_THAT(inline_scripts(html), testing::ElementsAre("alert('Hello, world.');",
                                                           "\n  boot();\n", "import './a.js'"));
    EXPECT_THAT(inline_scripts("<html><script src=\"/a.js\"></script></html>"), testing::IsEmpty());
}

TEST(InlineScripts, HashesAreSha256InBase64) {
    EXPECT_EQ(script_hash(""), "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(script_hash("alert('Hello, world.');"),
              "sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng=");
}

}  // namespace
