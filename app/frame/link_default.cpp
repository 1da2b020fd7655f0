/*
 * Follows the user's default handler for vexora links from mimeapps.list to its desktop entry and
 * on to the program, and undoes the registration only when that program is missing. Text helpers
 * find the list line, the Exec value and its first word. take_back_link_default chains them and
 * answers false at the first step that does not apply, an error text when a read, write or removal
 * fails, and true once both line and entry file are gone.
 */
#include "app/frame/link_default.hpp"

#include <optional>
#include <string_view>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/core_error.hpp"

namespace app {

namespace {

constexpr std::string_view kMimeType = "x-scheme-handler/vexora";
constexpr std::string_view kDefaults = "[Default Applications]";

// Strips a trailing '\r' as well, so lines of a CRLF file compare equal to the same text with
// plain newlines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A line of `text` by its place, so that what is removed is exactly one line.
struct Line {
    std::size_t begin = 0, end = 0;  // end: past its '\n', if any
    std::string_view text;           // without the '\n'
};

// Answers the first matching line; its text is a view, so the list must outlive it. For a list
// made of the 22-character header, a newline and x-scheme-handler/vexora=a.desktop with its
// newline, begin is 23, end is 57 and text is 33 characters long.
std::optional<Line> default_line(std::string_view list) {
    bool in_defaults = false;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t stop = list.find('\n', at);
        const std::size_t end = stop == std::string_view::npos ? list.size() : stop + 1;
        const std::string_view text =
            list.substr(at, (stop == std::string_view::npos ? list.size() : stop) - at);
        const std::string_view trimmed = trim(text);
        // Another group header ends the section, so the same key under a different group is passed
        // over.
        if (trimmed.starts_with('['))
            in_defaults = trimmed == kDefaults;
        else if (in_defaults) {
            const std::size_t eq = trimmed.find('=');
            if (eq != std::string_view::npos && trim(trimmed.substr(0, eq)) == kMimeType)
                return Line{at, end, text};
        }
        at = end;
    }
    return std::nullopt;
}

// The value of Exec in the [Desktop Entry] group, its escapes (\s \n \t \r \\) undone.
std::optional<std::string> exec_value(std::string_view entry) {
    bool in_group = false;
    for (std::size_t at = 0; at <= entry.size();) {
        std::size_t stop = entry.find('\n', at);
        if (stop == std::string_view::npos) stop = entry.size();
        const std::string_view line = trim(entry.substr(at, stop - at));
        at = stop + 1;
        if (line.starts_with('[')) {
            in_group = line == "[Desktop Entry]";
            continue;
        }
        // The key must match whole, so TryExec or a localized Exec[de] is not taken.
        const std::size_t eq = line.find('=');
        if (!in_group || eq == std::string_view::npos || trim(line.substr(0, eq)) != "Exec")
            continue;
        const std::string_view raw = trim(line.substr(eq + 1));
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const char next = raw[++i];
            switch (next) {
                case 's':
                    value += ' ';
                    break;
                case 'n':
                    value += '\n';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case '\\':
                    value += '\\';
                    break;
                default:
                    // An unknown escape keeps its backslash, because quoting escapes such as \"
                    // and \$ are undone later by exec_program. A quoted "/a/\\$x" in the file
                    // becomes "/a/\$x" here and /a/$x there.
                    value += '\\', value += next;
            }
        }
        return value;
    }
    return std::nullopt;
}

// The program of an Exec value: its first word, quoted ("..." with \" \` \$ \\) or plain.
std::string exec_program(std::string_view exec) {
    std::string word;
    if (exec.starts_with('"')) {
        for (std::size_t i = 1; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
            word += exec[i];
        }
        return word;
    }
    return std::string(exec.substr(0, exec.find_first_of(" \t")));
}

}  // namespace

std::expected<bool, std::string> take_back_link_default(const std::filesystem::path& config_home,
                                                        const std::filesystem::path& data_home) {
    const std::filesystem::path list_file = config_home / "mimeapps.list";
    std::error_code ec;
    if (!std::filesystem::exists(list_file, ec)) return false;
    auto list = platform::read_file(list_file);
    if (!list) return std::unexpected(vexora::CoreError::io(list_file, list.error()).message());
    const auto line = default_line(*list);
    if (!line) return false;

    // The default is the first entry the value names.
    std::string_view value = line->text.substr(line->text.find('=') + 1);
    const std::string_view id = trim(value.substr(0, value.find(';')));
    // The id is joined to a folder path below, so one that holds a slash or names a folder itself
    // is turned down rather than followed out of `applications`.
    if (id.empty() || id.find('/') != std::string_view::npos || id == "." || id == "..")
        return false;
    const std::filesystem::path entry_file =
        data_home / "applications" / platform::path_from_text(id);
    if (!std::filesystem::is_regular_file(entry_file, ec)) return false;
    auto entry = platform::read_file(entry_file);
    if (!entry) return std::unexpected(vexora::CoreError::io(entry_file, entry.error()).message());
    const auto exec = exec_value(*entry);
    if (!exec) return false;
    const std::filesystem::path program = platform::path_from_text(exec_program(*exec));
    // A bare name is found on PATH, which is not this entry's to answer for.
    if (!program.is_absolute()) return false;
    const bool there = std::filesystem::exists(program, ec);
    // Only a definite absence counts: with another error, such as a denied folder on the way, the
    // program may still exist, so nothing is removed.
    if (there || (ec && ec != std::errc::no_such_file_or_directory)) return false;

    // The list is replaced before the entry is deleted, so a failed write stops before the entry
    // is touched. If the deletion then fails, the default is already gone, and a later call finds
    // no line and answers false.
    std::string kept = list->substr(0, line->begin) + list->substr(line->end);
    if (auto written = platform::atomic_replace(list_file, kept); !written)
        return std::unexpected(vexora::CoreError::io(list_file, written.error()).message());
    // An entry that vanished meanwhile makes remove answer false without an error, which still
    // counts as done.
    if (!std::filesystem::remove(entry_file, ec) && ec)
        return std::unexpected(vexora::CoreError::io(entry_file, ec).message());
    return true;
}

std::expected<bool, std::string> take_back_link_default() {
    const auto config = platform::config_dir();
    const auto data = platform::roaming_data_dir();
    if (!config || !data)
        return std::unexpected(std::string(
            "cannot take back the vexora link default: no folder for the desktop's settings"));
    return take_back_link_default(*config, *data);
}

}  // namespace app
