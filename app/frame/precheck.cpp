/*
 * Answers a version or help request from the command line with ready text and leaves every other
 * command line to the application. precheck_output looks at the first argument and hands back the
 * result of version_text or help_text, or nullopt; nothing here prints. The help is kept as three
 * constant pieces with two gaps, which help_text fills with the log-paste host and the modifier
 * key. No state is kept between calls.
 */
#include "app/frame/precheck.hpp"

#include <string_view>

#include "vexora/build_config.hpp"

namespace app {
namespace {

// The palette's shortcut modifier, named once so that a platform with another key changes one word.
constexpr std::string_view kModifierKey = "Ctrl";

// The help text around its two substitutions: the log-paste host after the upload-log line, and
// the modifier key in the closing hint. Descriptions start in column 46.
constexpr std::string_view kHelpHead = R"(Vexorane Launcher - command-line interface

USAGE:
    vexora <command> [arguments]
    vexora help | --version

Runs a launcher command. If the app is already open the command is sent to that
window; otherwise the app starts and runs it once ready. Quote multi-word
arguments, e.g. vexora "world backup My Base".

COMMANDS:
  Navigate
    go <view>                                navigate (play, instances, mods, worlds, servers, skin, screenshots, settings)

  Instance
    instance list                            show all instances
    instance launch <name> [--world W] [--server S]   launch (optionally into a world/server)
    instance stop <name>                     stop a running instance
    instance select <name>                   switch to an instance
    instance create                          add a new instance
    instance delete <name>                   delete an instance
    instance open <name>                     open the game folder
    instance info <name>                     show instance details
    instance set <name> <key> <value>        change an instance setting

  Content
    content list                             show installed content
    content search <query> [--source S]      search for mods
    content install <query> [--source S]     install the top match
    content remove <name>                    remove installed content
    content enable <name>                    enable a mod
    content disable <name>                   disable a mod
    content update-all                       update all added content

  Modpack
    modpack status                           show modpack status
    modpack sync                             sync / update the modpack
    modpack repair                           repair the modpack files
    modpack reinstall                        reinstall from scratch
    modpack lock | unlock                    lock / unlock the modpack
    modpack export <packwiz|modrinth|curseforge>  export to Downloads

  World
    world list                               show singleplayer worlds
    world play <name>                        launch directly into a world
    world backup <name>                      back up a world
    world delete <name>                      delete a world

  Server
    server list                              show saved servers
    server join <name>                       launch and join a server
    server ping <name>                       ping a server

  Skin
    skin list                                show saved skins
    skin apply <name>                        apply a saved skin
    skin delete <name>                       delete a saved skin
    skin cape <name|none>                    equip a cape

  Account
    account list                             show accounts
    account select <name>                    switch active account
    account login                            sign in with Microsoft
    account remove <name>                    remove an account

  Settings
    settings set <key> <value>               change a launcher setting
    settings get <key>                       read a launcher setting
    theme <name>                             set the theme
    accent <hex|default>                     set the accent color

  Launcher
    app check-update                         check for a launcher update
    app update                               download and install the update
    app restart                              restart the launcher
    app about                                about Vexorane Launcher
    app view-log                             open the log viewer
    app upload-log                           upload the latest log to)";
// Begins with a line feed, which ends the line the log-paste host was put on, and ends with the
// blank before the modifier key. Without that first line feed the install-cli line would run on
// behind the host.
constexpr std::string_view kHelpMiddle = R"(
    app install-cli                          install this command-line tool
    app version                              print the launcher version

  Help
    help [area]                              browse every command

Open the app and press )";
// Opens with the blank after the key, so that the hint reads "press Ctrl K, then type /". As in
// the other pieces, a closing parenthesis directly followed by a double quote would end the raw
// string early.
constexpr std::string_view kHelpTail = R"( K, then type / to browse every command with
autocomplete, or run `vexora help` again any time.
)";

}  // namespace

std::string version_text() {
    std::string text(vexora::build::kProductName);
    text += ' ';
    text += vexora::build::kVersion;
    // The text carries its own line end, as the help text does, so a caller can print both in the
    // same way.
    text += '\n';
    return text;
}

std::string help_text() {
    std::string text(kHelpHead);
    // The head stops right after "to" without a trailing blank, so the one before the host is
    // added here; the blanks around the modifier key are part of the pieces.
    text += ' ';
    text += vexora::build::kLogPasteHost;
    text += kHelpMiddle;
    text += kModifierKey;
    text += kHelpTail;
    return text;
}

// Later words are not looked at: `help skin` gives the full help, while `world help` gives nullopt
// because its first word is `world`.
std::optional<std::string> precheck_output(const std::vector<std::string>& args) {
    // Must stay ahead of front(), which is undefined on an empty vector. A start without arguments
    // belongs to the application.
    if (args.empty()) return std::nullopt;
    const std::string& first = args.front();
    // Case counts and the whole word must match: -V asks for the version, while -v falls through
    // to nullopt.
    if (first == "-V" || first == "version" || first == "--version") return version_text();
    if (first == "-h" || first == "help" || first == "--help") return help_text();
    return std::nullopt;
}

}  // namespace app
