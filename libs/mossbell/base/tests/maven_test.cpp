/*
 * Pins how a Gav is parsed, built from parts, turned into file paths and addresses, and read from
 * JSON. The parsing and building cases compare one flat string of the five parts and the stored
 * text, so a wrong split and a wrong normalisation both show up in the same comparison. Refusals
 * appear there as "none", since parse_Gav and gav_new give no reason.
 */
#include "mossbell/base/maven.hpp"

#include <gtest/gtest.h>

#include "mossbell/testing/read_as.hpp"

namespace mossbell {
namespace {

// An absent classifier prints as "-", while an absent extension prints as "jar" because
// gav_extension supplies that default; only the last field, the stored text, shows whether an
// extension was kept.
std::string parts(const std::optional<Gav>& g) {
    if (!g) return "none";
    return std::string(gav_group(*g)) + "|" + std::string(gav_artifact(*g)) + "|" +
           std::string(gav_version(*g)) + "|" + std::string(gav_classifier(*g).value_or("-")) +
           "|" + std::string(gav_extension(*g)) + "|" + g->text();
}

TEST(Gav, ParsesItsPartsAndRefusesMalformedText) {
    // Only the exact lower-case "@jar" is dropped from the text; "@JAR" stays and makes a
    // different coordinate. The extension is everything after '@', so in "a:b:c@x:y" the last
    // colon belongs to the extension and does not start a classifier. A single leading dot passes,
    // but two dots in a row do not.
    const std::pair<std::string, const char*> cases[] = {
        {"net.example:lib:1.2", "net.example|lib|1.2|-|jar|net.example:lib:1.2"},
        {"net.example:lib:1.2:natives-windows@zip",
         "net.example|lib|1.2|natives-windows|zip|net.example:lib:1.2:natives-windows@zip"},
        {"net.example:lib:1.2@jar", "net.example|lib|1.2|-|jar|net.example:lib:1.2"},
        {"net.example:lib:1.2:client@jar",
         "net.example|lib|1.2|client|jar|net.example:lib:1.2:client"},
        {"net.example:lib:1.2@JAR", "net.example|lib|1.2|-|JAR|net.example:lib:1.2@JAR"},
        {"a:b:c@x:y", "a|b|c|-|x:y|a:b:c@x:y"},
        {".lead:b:c", ".lead|b|c|-|jar|.lead:b:c"},
        {"a*+_-:b:1.0+build", "a*+_-|b|1.0+build|-|jar|a*+_-:b:1.0+build"},
        {"net.example:lib", "none"},
        {"a:b:c:d:e", "none"},
        {":lib:1.2", "none"},
        {"net.example::1.2", "none"},
        {"net.example:lib:", "none"},
        {"net.example:lib:1.2:", "none"},
        {"net.example:lib:1.2@", "none"},
        {"a:b:c@x@y", "none"},
        {"net..example:lib:1.2", "none"},
        {"net.example:lib:1 2", "none"},
        {"net/example:lib:1.2", "none"},
        {"net\\example:lib:1.2", "none"},
        {"net.example:lib:1.2\xc3\xa9", "none"},
        {"", "none"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parts(parse_Gav(text)), want) << text;

    // The prefix "g:a:" takes 4 characters, so the whole text is 65535 long, the largest value the
    // 16-bit part lengths can hold; one more character is refused.
    std::string longest = "g:a:" + std::string(65535 - 4, 'v');
    EXPECT_TRUE(parse_Gav(longest));
    EXPECT_FALSE(parse_Gav(longest + "v"));
}

TEST(Gav, BuildsFromParts) {
    EXPECT_EQ(parts(gav_new("net.neoforged", "neoforge", "21.1.77")),
              "net.neoforged|neoforge|21.1.77|-|jar|net.neoforged:neoforge:21.1.77");
    // Equality compares the stored text, so this holds only because the explicit "jar" is left out
    // of it.
    EXPECT_EQ(gav_new("g", "a", "1", std::nullopt, "jar"), gav_new("g", "a", "1"));
    EXPECT_EQ(parts(gav_new("g", "a", "1", "universal", "zip")),
              "g|a|1|universal|zip|g:a:1:universal@zip");
    EXPECT_EQ(
        parts(gav_new("net.minecraftforge", "forge", "1.20.1-47.1.82")),
        "net.minecraftforge|forge|1.20.1-47.1.82|-|jar|net.minecraftforge:forge:1.20.1-47.1.82");
    // A classifier or extension given as "" is refused, unlike one passed as nullopt. Group "g:h"
    // would spell "g:h:a:1", which parses as group g, artifact h, version a and classifier 1, so
    // it has to be refused although the text itself is well formed.
    for (auto bad : {gav_new("g", "a", "1", ""), gav_new("g", "a", "1", std::nullopt, ""),
                     gav_new("g", "a", "1 2"), gav_new("g", "a", "1/2"), gav_new("g", "a", "1..2"),
                     gav_new("", "a", "1"),
                     // a part that would not read back as itself
                     gav_new("g:h", "a", "1"), gav_new("g", "a", "1@zip")})
        EXPECT_EQ(parts(bad), "none");
    // A reader's empty place has empty parts.
    EXPECT_EQ(parts(Gav()), "|||-|jar|");
    auto base = gav_new("g", "a", "1", std::nullopt, "zip");
    EXPECT_EQ(parts(gav_with_classifier(*base, "client")), "g|a|1|client|zip|g:a:1:client@zip");
}

TEST(Gav, NamesItsFileInAFolderAndARepository) {
    auto plain = parse_Gav("net.example:lib:1.2");
    // Dots split the group into folders, while the version keeps its dots and stays one folder.
    EXPECT_EQ(gav_repository_path(*plain),
              std::filesystem::path("net/example/lib/1.2/lib-1.2.jar"));
    auto natives = parse_Gav("net.example:lib:1.2:natives");
    EXPECT_EQ(gav_url_path(*natives), "net/example/lib/1.2/lib-1.2-natives.jar");
    auto zip = parse_Gav("net.minecraftforge:forge:1.20.1-47.1.82:universal@zip");
    EXPECT_EQ(gav_repository_path(*zip),
              std::filesystem::path(
                  "net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-universal.zip"));
    EXPECT_EQ(gav_repository_url("https://maven.example.net", *plain),
              "https://maven.example.net/net/example/lib/1.2/lib-1.2.jar");
    // With or without the final slash on the base, the address is the same, with no doubled slash.
    EXPECT_EQ(gav_repository_url("https://maven.example.net/", *plain),
              "https://maven.example.net/net/example/lib/1.2/lib-1.2.jar");
    EXPECT_EQ(gav_debug(*plain), "Gav(\"net.example:lib:1.2\")");
}

TEST(Gav, ReadsAsAJsonString) {
    using testing::read_as;
    // The value is written back after reading, so the dropped "@jar" shows that JSON input is
    // normalised as parse_Gav does it.
    EXPECT_EQ(read_as<Gav>(R"("a:b:c@jar")"), R"("a:b:c")");
    EXPECT_EQ(read_as<Gav>("5"),
              "invalid type: integer `5`, expected a string gav "
              "(group:artifact:version[:classifier][@extension]) at "
              "line 1 column 1");
    // A string of the wrong shape gets a different message from a wrong JSON type, and column 5 is
    // its closing quote.
    EXPECT_EQ(
        read_as<Gav>(R"("a:b")"),
        "invalid string gav (group:artifact:version[:classifier][@extension]) at line 1 column 5");
}

}  // namespace
}  // namespace mossbell
