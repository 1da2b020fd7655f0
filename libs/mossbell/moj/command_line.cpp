/*
 * Builds the java command from a version's argument templates. build_game_command first has
 * template_values and launch_features turn the installer's settings and the CommandInputs into a
 * name table and a feature set. It then chooses between the version's argument lists and the older
 * single string, and passes every template through fill_template. Arguments are kept as separate
 * strings throughout, so spaces in a path or a name never split one.
 */
#include "mossbell/moj/command_line.hpp"

#include <set>

#include "platform/path_text.hpp"

namespace mossbell {

namespace {

// Keeps the list's order. A conditional argument is dropped whole when its rules refuse; otherwise
// its one string, or each string of its list, becomes exactly one argument.
void add_filled(std::vector<std::string>& out, const std::vector<VersionArgument>& list,
                const platform::HostIdentity& host, const FeatureSet& features,
                const TemplateValues& values) {
    for (const auto& argument : list) {
        if (const auto* plain = std::get_if<std::string>(&argument.value)) {
            out.push_back(fill_template(*plain, values));
            continue;
        }
        const auto& conditional = std::get<VersionConditionalArgument>(argument.value);
        if (!rules_allow(conditional.rules, host, features)) continue;
        if (const auto* one = std::get_if<std::string>(&conditional.value.value)) {
            out.push_back(fill_template(*one, values));
        } else {
            for (const auto& text : std::get<std::vector<std::string>>(conditional.value.value))
                out.push_back(fill_template(text, values));
        }
    }
}

// The first occurrence keeps its place: a.jar, b.jar, a.jar with ':' gives "a.jar:b.jar". Entries
// are compared as text, so two spellings of one file both stay.
std::string join_class_path(const std::vector<std::filesystem::path>& entries, char separator) {
    std::string out;
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        std::string text = platform::path_text(entry);
        if (!seen.insert(text).second) continue;
        if (!out.empty()) out += separator;
        out += text;
    }
    return out;
}

}  // namespace

// Copies the text between placeholders and moves past each one. For "a${x}b" with x = "1", open is
// 1 and close is 4, the name is the one character at 3, and at becomes 5; the tail "b" then
// completes "a1b".
std::string fill_template(std::string_view text, const TemplateValues& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find("${", at);
        if (open == std::string_view::npos) break;
        std::size_t close = text.find('}', open + 2);
        // An unclosed "${" ends the scan, and the tail copy below keeps it as written.
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        auto value = values.find(text.substr(open + 2, close - open - 2));
        if (value != values.end())
            out += value->second;
        else
            out.append(text.substr(open, close + 1 - open));
        at = close + 1;
    }
    // at is never beyond text.size(), so substr cannot throw; after a closing placeholder at the
    // very end it adds an empty piece.
    out.append(text.substr(at));
    return out;
}

TemplateValues template_values(const BaseInstaller& installer, const VersionMetadata& version,
                               const CommandInputs& inputs) {
    std::string uuid = installer.auth_uuid.simple();
    TemplateValues v{
        {"auth_player_name", installer.auth_username},
        {"version_name", inputs.version_id},
        {"game_directory", platform::path_text(installer.game_dir)},
        {"assets_root", platform::path_text(installer.assets_dir)},
        {"game_assets", platform::path_text(inputs.game_assets)},
        {"assets_index_name", inputs.assets_index_name},
        {"auth_uuid", uuid},
        {"auth_access_token", installer.auth_access_token},
        {"auth_session", installer.auth_access_token.empty()
                             ? std::string()
                             : "token:" + installer.auth_access_token + ":" + uuid},
        {"clientid", ""},
        {"auth_xuid", installer.auth_xuid},
        {"user_type", installer.auth_type},
        {"user_properties", "{}"},
        {"version_type",
         version.type
             ? std::string(json::Enum<VersionType>::names[static_cast<std::size_t>(*version.type)])
             : std::string()},
        {"natives_directory", platform::path_text(inputs.natives_dir)},
        {"launcher_name", installer.launcher_name},
        {"launcher_version", installer.launcher_version},
        {"classpath", join_class_path(inputs.class_path, installer.host.classpath_separator)},
        {"classpath_separator", std::string(1, installer.host.classpath_separator)},
        {"library_directory", platform::path_text(installer.libraries_dir)},
    };
    // Without a resolution these names are missing, not empty, so a template that uses them would
    // keep its "${...}" text.
    if (installer.resolution) {
        v.emplace("resolution_width", std::to_string(installer.resolution->width));
        v.emplace("resolution_height", std::to_string(installer.resolution->height));
    }
    return v;
}

// Tests the same setting that adds the resolution values, so arguments conditional on the feature
// find their values filled.
FeatureSet launch_features(const BaseInstaller& installer) {
    FeatureSet features;
    if (installer.resolution) features.insert("has_custom_resolution");
    return features;
}

std::expected<GameCommand, BaseError> build_game_command(const BaseInstaller& installer,
                                                         const VersionMetadata& version,
                                                         const CommandInputs& inputs) {
    if (!version.main_class) return std::unexpected(BaseError{BaseError::MainClassNotFound{}});
    const TemplateValues values = template_values(installer, version, inputs);
    const FeatureSet features = launch_features(installer);
    GameCommand command;
    command.java = inputs.java;
    command.working_dir = installer.game_dir;
    command.main_class = *version.main_class;

    // A loader's list over a legacy base adds to the base's arguments instead of replacing them.
    const bool both = inputs.legacy_base && version.arguments && version.minecraft_arguments;
    // An empty JVM list counts as none: the game could not start without a class path, so the
    // defaults below step in.
    if (version.arguments && !version.arguments->jvm.empty() && !both) {
        add_filled(command.jvm_args, version.arguments->jvm, installer.host, features, values);
    } else {
        // Each is filled as its own argument, so a class path containing spaces stays in one
        // piece.
        for (std::string_view text :
             {"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"})
            command.jvm_args.push_back(fill_template(text, values));
        // both is true only when version.arguments is present, so the dereference holds.
        if (both)
            add_filled(command.jvm_args, version.arguments->jvm, installer.host, features, values);
    }
    if (inputs.logging_argument) command.jvm_args.push_back(*inputs.logging_argument);

    // No width or height is added here: a list can carry its own arguments conditional on the
    // resolution feature.
    if (version.arguments && !both) {
        add_filled(command.game_args, version.arguments->game, installer.host, features, values);
    } else if (version.minecraft_arguments) {
        std::string_view rest = *version.minecraft_arguments;
        while (!rest.empty()) {
            std::size_t space = rest.find(' ');
            std::string_view word = rest.substr(0, space);
            // Runs of spaces yield empty words, which are skipped: "--a  ${b}" gives two
            // arguments. A word whose value is empty is still passed, so an option keeps its value
            // slot.
            if (!word.empty()) command.game_args.push_back(fill_template(word, values));
            // Has to come before the remove_prefix: npos + 1 wraps to 0, which would remove
            // nothing and loop forever on the last word.
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
        }
        if (installer.resolution) {
            // at() throws on a missing name, but template_values adds both under this same
            // condition.
            command.game_args.insert(command.game_args.end(),
                                     {"--width", values.at("resolution_width"), "--height",
                                      values.at("resolution_height")});
        }
        if (both)
            add_filled(command.game_args, version.arguments->game, installer.host, features,
                       values);
    }
    return command;
}

}  // namespace mossbell
