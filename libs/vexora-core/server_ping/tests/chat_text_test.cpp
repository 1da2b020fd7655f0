/*
 * Pins down how a JSON chat component is rendered as text with format codes, and how such codes
 * are stripped again. Both tests walk a table of inputs and expected texts and print the input of
 * a row that fails.
 */
#include "vexora-core/server_ping/chat_text.hpp"

#include <gtest/gtest.h>

namespace vexora {
namespace {

// JSON that does not parse is reported here, so a row that expects an empty text cannot pass by
// accident.
std::string render(std::string_view json_text) {
    auto value = json::parse_value(json_text);
    EXPECT_TRUE(value) << json_text;
    std::string out;
    if (value) chat_component_text(*value, ChatStyle{}, out);
    return out;
}

TEST(ChatComponentText, RendersStylesAsFormatCodes) {
    // In the first row B inherits gold from its parent but turns bold off, hence "§r§6B". Objects
    // open their text with "§r", while bare strings add no code, as the "c" after "b" shows.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"text":"A","color":"gold","bold":true,"extra":[{"text":"B","bold":false}]})",
         "§r§6§lA§r§6B"},
        {R"("§aHello §lWorld")", "§aHello §lWorld"},
        {R"(["a",{"text":"b","color":"red"},"c"])", "a§r§cbc"},
        {R"({"text":"x","bold":true,"italic":true,"underlined":true,"strikethrough":true,"obfuscated":true})",
         "§r§l§o§n§m§kx"},
        {R"({"text":"x","color":"#FF0000"})", "§r§#FF0000x"},
        // Seven bytes that begin with "#" are taken whole; other unknown colours inherit.
        {R"({"text":"x","color":"#zzzzzz"})", "§r§#zzzzzzx"},
        {R"({"color":"aqua","extra":[{"text":"x","color":"#FFF"},{"text":"y","color":"Gold"}]})",
         "§r§bx§r§by"},
        {R"({"text":"x","color":"dark_grey","extra":[{"text":"y","color":"grey"}]})", "§r§8x§r§7y"},
        {R"({"text":"x","bold":"true","color":5})", "§rx"},
        {R"({"text":"","extra":[{"text":"y"}]})", "§ry"},
        {R"({"text":"x","extra":{"text":"y"}})", "§rx"},
        {R"({"translate":"multiplayer.status","with":["a"]})", ""},
        {R"([null,true,3,{"score":{"name":"a"}}])", ""},
    };
    for (const auto& [json_text, expected] : cases)
        EXPECT_EQ(render(json_text), expected) << json_text;
}

TEST(StripFormatCodes, DropsEachCodeWithTheCharacterAfterIt) {
    // In "§§ab" the second "§" is the character the first one takes along, so "ab" stays. "é" is
    // two bytes and must go whole.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"§aPaper 1.21", "Paper 1.21"},
        {"  §l Velocity §r ", "Velocity"},
        {"1.21§", "1.21"},
        {"a§éb", "ab"},
        {"§§ab", "ab"},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(strip_format_codes(text), expected) << text;
}

}  // namespace
}  // namespace vexora
