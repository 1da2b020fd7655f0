/*
 * Finds the user's data, cache, configuration and download folders from the environment. Each XDG
 * variable is tried first, then a fixed folder under HOME; without a usable value the answer is
 * nullopt. The download folder is looked up in user-dirs.dirs inside the configuration folder
 * before HOME is used. Folders are only named here, neither created nor checked for existence.
 */
#include "platform/known_folders.hpp"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/path_text.hpp"

namespace platform {
namespace {

// An environment variable holding an absolute path; empty and relative values count as unset.
std::optional<std::filesystem::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return path_from_text(value);
}

// With HOME=/home/u and the variable unset or relative, ".cache" gives /home/u/.cache.
std::optional<std::filesystem::path> xdg_or_home(const char* variable, const char* under_home) {
    if (auto dir = absolute_env(variable)) {
        return dir;
    }
    if (auto home = absolute_env("HOME")) {
        return *home / path_from_text(under_home);
    }
    return std::nullopt;
}

std::string_view trim_left(std::string_view text) {
    const auto start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// One line of user-dirs.dirs. Only the two forms XDG allows are read:
// XDG_DOWNLOAD_DIR="$HOME/sub" and XDG_DOWNLOAD_DIR="/abs"; anything else is ignored.
std::optional<std::filesystem::path> parse_download_line(std::string_view line) {
    constexpr std::string_view key = "XDG_DOWNLOAD_DIR";
    line = trim_left(line);
    if (!line.starts_with(key)) {
        return std::nullopt;
    }
    line = trim_left(line.substr(key.size()));
    // Also turns away longer names that merely begin with the key, since what follows it must be
    // the equals sign.
    if (!line.starts_with('=')) {
        return std::nullopt;
    }
    line = trim_left(line.substr(1));
    if (!line.starts_with('"')) {
        return std::nullopt;
    }
    line.remove_prefix(1);

    // The file is written for a shell, so a backslash escapes the next character.
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            closed = true;
            break;
        }
        // The escaped character is taken as it is, so \" adds a quote instead of ending the value.
        // A backslash that ends the line stands for itself.
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        value += line[i];
    }
    if (!closed) {
        return std::nullopt;
    }

    std::filesystem::path result;
    constexpr std::string_view home_prefix = "$HOME";
    // HOME must be the whole variable name: "$HOMER/x" fails the slash test, does not start with a
    // slash either, and is ignored.
    if (value.starts_with(home_prefix) &&
        (value.size() == home_prefix.size() || value[home_prefix.size()] == '/')) {
        auto home = absolute_env("HOME");
        if (!home) {
            return std::nullopt;
        }
        result = *home;
        const std::string_view rest = std::string_view(value).substr(home_prefix.size());
        // Leading slashes have to go, because appending an absolute path with /= would replace the
        // home folder. "$HOME//a" thus gives HOME/a, and a bare "$HOME" gives the home folder
        // itself.
        const auto sub = rest.find_first_not_of('/');
        if (sub != std::string_view::npos) {
            result /= path_from_text(rest.substr(sub));
        }
    } else if (value.starts_with('/')) {
        result = path_from_text(value);
    } else {
        return std::nullopt;
    }
    // "$HOME/Downloads/" and "$HOME/Downloads" are the same folder.
    if (result.has_relative_path() && !result.has_filename()) {
        result = result.parent_path();
    }
    return result;
}

}  // namespace

std::optional<std::filesystem::path> roaming_data_dir() {
    return xdg_or_home("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> local_data_dir() {
    return xdg_or_home("XDG_CACHE_HOME", ".cache");
}

std::optional<std::filesystem::path> config_dir() {
    return xdg_or_home("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> downloads_dir() {
    std::optional<std::filesystem::path> found;
    if (auto config = config_dir()) {
        std::ifstream file(*config / "user-dirs.dirs");
        std::string line;
        // The file is sourced by shells, so the last assignment wins.
        while (std::getline(file, line)) {
            if (trim_left(line).starts_with('#')) {
                continue;
            }
            // A line that does not parse leaves an earlier find in place.
            if (auto dir = parse_download_line(line)) {
                found = std::move(dir);
            }
        }
    }
    if (found) {
        return found;
    }
    // Reached when the file cannot be opened or holds no usable assignment.
    if (auto home = absolute_env("HOME")) {
        return *home / "Downloads";
    }
    return std::nullopt;
}

}  // namespace platform
