/*
 * Checks share_readme against whole expected texts and against the loader names it prints. The
 * expected README is assembled from the raw-string blocks below: icon and shared-by paragraphs are
 * put in or left out per case, and "@PROJECT@" stands for the build's project page until the
 * comparison. Since the blocks are simply concatenated, the blank line or table row each one ends
 * on is part of the expected output.
 */
#include "vexora-core/git_hosts/share_readme.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vexora/build_config.hpp"

namespace vexora {
namespace {

// The golden text with the build's project page put in for "@PROJECT@".
std::string with_project_page(std::string text) {
    const std::string page(build::kProjectUrl);
    // The next search starts where the page was just put in, so the loop ends only if the page
    // itself does not contain "@PROJECT@". The 9 is the length of that marker.
    for (std::size_t at = text.find("@PROJECT@"); at != std::string::npos;
         at = text.find("@PROJECT@", at))
        text.replace(at, 9, page);
    return text;
}

constexpr const char* kIconBlock = R"(<p align="center">
  <img src="./icon.png" width="96" height="96" alt="Cozy <Pack> icon" />
</p>

)";

constexpr const char* kHead = R"(<h1 align="center">Cozy <Pack></h1>

<p align="center">
  A <strong>NeoForge 1.21.1</strong> Minecraft modpack, shared with the
  <a href="@PROJECT@">Vexorane Launcher</a>.
</p>

)";

constexpr const char* kSharedByBlock = R"(<p align="center">
  Put together and shared by <strong>Ann & Bo</strong>.
</p>

)";

// Ends inside the Markdown table: the shared-by row and then kTail carry the table on, so no blank
// line may follow the Loader row.
constexpr const char* kPlay = R"(## Play this pack

The quickest way is one click: open [this install link](vexora://install?pack_url=x) and VEXORANE sets everything up for you, then keeps it up to date on its own.

Rather do it by hand? Install the [Vexorane Launcher](@PROJECT@), choose **Add Instance**, pick **packwiz**, and paste in this manifest URL:

> https://raw.example/ann/cozy/trunk/pack.toml

## About this pack

| | |
|---|---|
| Minecraft | `1.21.1` |
| Loader | `NeoForge` |
)";

// The middle dot (U+00B7) is written as its two UTF-8 bytes in an ordinary literal, because a raw
// string would keep the backslashes as text.
constexpr const char* kTail = R"(| Pack manifest | [`pack.toml`](./pack.toml) |
| Branch | `trunk` |

---

This repository is kept up to date automatically by the Vexorane Launcher, so anything you change here by hand may be overwritten the next time the author publishes an update.

[Browse the repository](https://git.example/ann/cozy) )"
                              "\xC2\xB7"
                              R"( [Get the Vexorane Launcher](@PROJECT@)
)";

TEST(ShareReadme, GoldenTexts) {
    Instance instance;
    instance.name = "Cozy <Pack>";  // no value is escaped
    instance.minecraft_version = "1.21.1";
    instance.loader = LoaderKind::NeoForge;

    struct Case {
        bool icon;
        std::optional<std::string> shared_by;
        std::string expected;
    };
    const std::string by_ann = "| Shared by | Ann & Bo |\n";
    const std::string by_nobody = "| Shared by | the pack author |\n";
    const Case cases[] = {
        {false, std::nullopt, std::string(kHead) + kPlay + by_nobody + kTail},
        {true, std::nullopt, std::string(kIconBlock) + kHead + kPlay + by_nobody + kTail},
        {false, "Ann & Bo", std::string(kHead) + kSharedByBlock + kPlay + by_ann + kTail},
        {true, "Ann & Bo",
         std::string(kIconBlock) + kHead + kSharedByBlock + kPlay + by_ann + kTail},
    };
    for (const Case& c : cases) {
        const std::string readme =
            share_readme(instance, "https://git.example/ann/cozy",
                         "https://raw.example/ann/cozy/trunk/pack.toml", "trunk", c.icon,
                         c.shared_by, "vexora://install?pack_url=x");
        EXPECT_EQ(readme, with_project_page(c.expected))
            << "icon " << c.icon << ", shared by " << c.shared_by.has_value();
    }
}

// Looks for just the two places that name the loader, the opening sentence and the table row, so
// the other arguments can be short dummies. Fabric, for example, must give "A <strong>Fabric
// 1.20.1</strong>".
TEST(ShareReadme, LoaderNames) {
    const std::pair<LoaderKind, std::string> cases[] = {{LoaderKind::Vanilla, "Vanilla"},
                                                        {LoaderKind::NeoForge, "NeoForge"},
                                                        {LoaderKind::Forge, "Forge"},
                                                        {LoaderKind::Fabric, "Fabric"},
                                                        {LoaderKind::Quilt, "Quilt"}};
    for (const auto& [kind, name] : cases) {
        Instance instance;
        instance.minecraft_version = "1.20.1";
        instance.loader = kind;
        const std::string readme =
            share_readme(instance, "r", "p", "main", false, std::nullopt, "l");
        EXPECT_NE(readme.find("A <strong>" + name + " 1.20.1</strong>"), std::string::npos) << name;
        EXPECT_NE(readme.find("| Loader | `" + name + "` |\n"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace vexora
