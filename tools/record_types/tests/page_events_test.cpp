/*
 * Checks the generated TypeScript module as text, by building it whole and cutting out one
 * exported block at a time. Each expected row is then searched for inside its block, so a row that
 * lands in the wrong table fails. The searches ignore the order of rows and do not notice
 * additional ones. The expected strings include indentation and line ends, so a change to the
 * module's formatting fails here as well as a change to a type.
 */
#include <gtest/gtest.h>

#include <string>

#include "record_types/page_commands.hpp"

namespace {

// The Events block of the module: every event by name with its payload's type, string
// payloads as string, records by their declared names.
TEST(RecordTypes, WritesEveryEventWithItsPayload) {
    const std::string module = record_types::page_commands_module();
    // The leading line end ties the match to the start of a line. The assertion must come before
    // the cut below, because substr throws when its start is npos.
    const auto begin = module.find("\nexport interface Events {\n");
    ASSERT_NE(begin, std::string::npos);
    // The block runs up to and including the line end of its last row, which the "+ 1" keeps. With
    // begin at 100 and the closing match at 900, the length is 801 and the last character taken is
    // the one at 900. Without it the last row could not match, since the expected rows end in a
    // line end.
    const std::string events = module.substr(begin, module.find("\n}\n", begin) + 1 - begin);
    // Each row is searched for on its own and printed on failure, so one run names all the missing
    // rows.
    for (const char* row : {
             "  \"auth://microsoft\": MicrosoftSignIn;\n",
             "  \"launch://started\": string;\n",
             "  \"launch://progress\": InstanceProgress;\n",
             "  \"launch://exited\": LaunchExited;\n",
             "  \"updater://progress\": UpdaterProgress;\n",
             "  \"cli://command\": string;\n",
             "  \"packwiz://open\": string;\n",
             "  \"modpack://progress\": InstanceProgress;\n",
             "  \"modpack://done\": ModpackDone;\n",
             "  \"pack://started\": Instance;\n",
             "  \"pack://progress\": InstanceProgress;\n",
             "  \"pack://done\": PackDone;\n",
             "  \"pack://preflight\": PreflightProgress;\n",
             "  \"content://progress\": ContentProgress;\n",
             "  \"publish://progress\": PublishProgress;\n",
             "  \"schematic://progress\": SchematicProgressEvent;\n",
         })
        EXPECT_NE(events.find(row), std::string::npos) << row;
    // A payload record is declared once, beside the command records.
    EXPECT_NE(module.find("\nexport type MicrosoftSignIn =\n"
                          "  | { phase: \"code\"; user_code: string; verification_uri: string; "
                          "message: string }\n"
                          "  | { phase: \"done\"; store: AccountStore }\n"
                          "  | { phase: \"error\"; message: string };\n"),
              std::string::npos);
}

// The tables of shapes beside the types: every event's payload, every command's answer (null
// for none), and the named shapes they use.
TEST(RecordTypes, WritesTheShapeOfEveryEventAndAnswer) {
    const std::string module = record_types::page_commands_module();
    // Cuts out one table of shapes. It stops at a closing brace at the start of a line followed by
    // "as const", so the indented braces of nested shapes do not end it early.
    auto block = [&](const char* opening) {
        const auto begin = module.find(opening);
        // ASSERT_NE would not compile here, since it needs a function returning void. The failure
        // is recorded, and the empty string then makes the row searches fail too instead of
        // letting substr throw.
        EXPECT_NE(begin, std::string::npos) << opening;
        if (begin == std::string::npos) return std::string();
        return module.substr(begin, module.find("\n} as const", begin) + 1 - begin);
    };
    const std::string events = block("\nexport const eventShapes = {\n");
    for (const char* row : {
             "  \"auth://microsoft\": \"MicrosoftSignIn\",\n",
             "  \"launch://started\": \"string\",\n",
             "  \"launch://progress\": \"InstanceProgress\",\n",
             "  \"pack://started\": \"Instance\",\n",
             "  \"schematic://progress\": \"SchematicProgressEvent\",\n",
         })
        EXPECT_NE(events.find(row), std::string::npos) << row;
    const std::string answers = block("\nexport const answerShapes = {\n");
    for (const char* row : {
             "  stop: \"null\",\n",
             "  get_running: { array: \"string\" },\n",
             "  get_instances: { array: \"Instance\" },\n",
         })
        EXPECT_NE(answers.find(row), std::string::npos) << row;
    const std::string records = block("\nexport const recordShapes = {\n");
    // Matched as one piece, so the tag, the order of the cases and the order of the fields within
    // them all count.
    EXPECT_NE(records.find("  MicrosoftSignIn: {\n"
                           "    tag: \"phase\",\n"
                           "    cases: {\n"
                           "      code: { user_code: \"string\", verification_uri: \"string\", "
                           "message: \"string\" },\n"
                           "      done: { store: \"AccountStore\" },\n"
                           "      error: { message: \"string\" },\n"
                           "    },\n"
                           "  },\n"),
              std::string::npos);
    // The hand-written codecs give their shapes beside their types.
    EXPECT_NE(records.find("      loader_version: { tag: \"channel\", cases: { stable: {}, "
                           "unstable: {}, exact: { value: \"string\" } } },\n"),
              std::string::npos);
}

}  // namespace
