#include <gtest/gtest.h>

#include <string>

#include "record_types/page_commands.hpp"

namespace {

// The Events block of the module: every event by name with its payload's type, string
// payloads as string, records by their declared names.
TEST(RecordTypes, WritesEveryEventWithItsPayload) {
    const std::string module = record_types::page_commands_module();
    const auto begin = module.find("\nexport interface Events {\n");
    ASSERT_NE(begin, std::string::npos);
    const std::string events = module.substr(begin, module.find("\n}\n", begin) + 1 - begin);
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

}  // namespace
