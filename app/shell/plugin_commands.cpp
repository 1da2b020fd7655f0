/*
 * Carries out the shell's own commands, whose keys have the form plugin:NAME|COMMAND. run splits
 * the key and hands the command to one group; most groups return a reply at once, or nothing for a
 * command they don't know, which run turns into a common failure. Dialogs instead keep the
 * responder and answer when the user is done. Success bodies have to be JSON text, because the
 * page parses them, while failures are plain text. Window grants are not looked at here, so the
 * caller must check them before run.
 */
#include "app/shell/plugin_commands.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/native_dialogs.hpp"
#include "app/shell/permissions.hpp"
#include "json/writer.hpp"
#include "platform/opener.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/arg_error.hpp"

namespace app::shell {

namespace {

// The text goes out as it is, so it must already be valid JSON; plain strings go through
// string_answer.
Reply answer(std::string json) { return {true, std::move(json)}; }
Reply failure(std::string text) { return {false, std::move(text)}; }
Reply null_answer() { return answer("null"); }
Reply bool_answer(bool b) { return answer(b ? "true" : "false"); }

Reply string_answer(std::string_view s) {
    std::string out;
    json::write_escaped(out, s);
    return answer(std::move(out));
}

// The names are put in without escaping, so pass plain literals only. Doubled braces are fmt's
// spelling of single ones: width 800 and height 600 give {"width":800,"height":600}.
Reply pair_answer(std::string_view a, long long av, std::string_view b, long long bv) {
    return answer(fmt::format(R"({{"{}":{},"{}":{}}})", a, av, b, bv));
}

Reply missing(std::string_view command, std::string_view key) {
    return failure(vexora::invalid_args(key, command, vexora::missing_key(command, key)));
}

Reply not_provided(std::string_view key) {
    return failure(fmt::format("{} is not available in this shell", key));
}

// Arguments that are no object, a missing key and a value of another type all give nothing, so
// callers cannot tell them apart. An empty string still counts as a value.
std::optional<std::string> string_arg(const json::Value& args, std::string_view key) {
    const json::Value* v = args.kind() == json::Value::Kind::Object ? args.find(key) : nullptr;
    if (v == nullptr || v->kind() != json::Value::Kind::String) return std::nullopt;
    return v->as_string();
}

// Only a JSON true counts; the string "true" and the number 1 read as false.
bool bool_arg(const json::Value& args, std::string_view key) {
    const json::Value* v = args.kind() == json::Value::Kind::Object ? args.find(key) : nullptr;
    return v != nullptr && v->kind() == json::Value::Kind::Bool && v->as_bool();
}

// Nothing here fails: missing texts become empty, and an absent or unknown kind shows as Info.
MessageBox message_box(const json::Value& args) {
    MessageBox box;
    box.message = string_arg(args, "message").value_or("");
    box.title = string_arg(args, "title").value_or("");
    const std::string kind = string_arg(args, "kind").value_or("info");
    box.kind = kind == "error"     ? MessageKind::Error
               : kind == "warning" ? MessageKind::Warning
                                   : MessageKind::Info;
    return box;
}

FileDialog file_dialog(const json::Value& args, bool save) {
    const json::Value* found = args.find("options");
    // The options may be nested under "options" or stand directly in the arguments. Once an
    // "options" entry exists only it is read, even if it is no object, and then the defaults
    // apply.
    const json::Value& options = found != nullptr ? *found : args;
    FileDialog dialog;
    dialog.save = save;
    // A save dialog answers one file path, so both flags are forced off for it, whatever the page
    // asked.
    dialog.directory = !save && bool_arg(options, "directory");
    dialog.multiple = !save && bool_arg(options, "multiple");
    dialog.title = string_arg(options, "title").value_or("");
    dialog.default_path = string_arg(options, "defaultPath");
    const json::Value* filters =
        options.kind() == json::Value::Kind::Object ? options.find("filters") : nullptr;
    if (filters != nullptr && filters->kind() == json::Value::Kind::Array) {
        for (const json::Value& f : filters->items()) {
            FileFilter filter{string_arg(f, "name").value_or(""), {}};
            const json::Value* extensions =
                f.kind() == json::Value::Kind::Object ? f.find("extensions") : nullptr;
            if (extensions != nullptr && extensions->kind() == json::Value::Kind::Array)
                for (const json::Value& e : extensions->items())
                    if (e.kind() == json::Value::Kind::String && !e.as_string().empty())
                        filter.extensions.push_back(e.as_string());
            // A filter without a usable extension is left out: one whose extensions are [""]
            // disappears, while one with extensions but no name stays, under an empty name.
            if (!filter.extensions.empty()) dialog.filters.push_back(std::move(filter));
        }
    }
    return dialog;
}

bool has_state(GtkWindow* window, GdkWindowState state) {
    // A widget has no GdkWindow until it is realized; until then the state counts as not set.
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk != nullptr && (gdk_window_get_state(gdk) & state) != 0;
}

void start_dragging(GtkWindow* window) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window)));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) return;
    gint x = 0, y = 0;
    // The page's message carries no pointer position, so the device is asked for the current one,
    // in the root coordinates that the move call expects. Button 1 matches the primary press that
    // the drag region script reacts to.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window, 1, x, y, GDK_CURRENT_TIME);
}

}  // namespace

void PluginCommands::run(std::string_view key, const json::Value& args, const Responder& respond) {
    // The key must begin with "plugin:", which PageBridge::receive has tested; substr would throw
    // on a shorter one. From plugin:window|close this leaves window|close, split at the bar into
    // plugin "window" and command "close".
    std::string_view rest = key.substr(std::string_view("plugin:").size());
    const auto bar = rest.find('|');
    if (bar == std::string_view::npos) return respond(not_provided(key));
    std::string_view plugin = rest.substr(0, bar), command = rest.substr(bar + 1);
    // Dialogs answer through callbacks, so they leave before the common respond below; falling
    // through would answer the call twice.
    if (plugin == "dialog") return dialog(command, args, respond);
    std::optional<Reply> reply = plugin == "app"      ? app(command)
                                 : plugin == "event"  ? event(command, args)
                                 : plugin == "window" ? window(command)
                                 : plugin == "opener" ? opener(command, args)
                                                      : std::nullopt;
    respond(reply ? std::move(*reply) : not_provided(key));
}

// Answers from the configuration and from the WebKit library loaded at run time. The bundle and
// listener commands are acknowledged with null and change nothing.
std::optional<Reply> PluginCommands::app(std::string_view command) const {
    if (command == "version") return string_answer(config_.version);
    if (command == "name") return string_answer(config_.product_name);
    if (command == "identifier") return string_answer(config_.identifier);
    if (command == "shell_version")
        return string_answer(fmt::format("{}.{}.{}", webkit_get_major_version(),
                                         webkit_get_minor_version(), webkit_get_micro_version()));
    if (command == "supports_multiple_windows") return bool_answer(false);
    if (command == "bundle_type" || command == "register_listener" || command == "remove_listener")
        return null_answer();
    return std::nullopt;
}

std::optional<Reply> PluginCommands::event(std::string_view command, const json::Value& args) {
    // Subscriptions live in the page, which receives every event; a listener id is only a token.
    if (command == "listen") return answer(std::to_string(next_listener_++));
    // Nothing was stored when the token was handed out, so there is nothing to remove.
    if (command == "unlisten") return null_answer();
    // Both commands are handled alike, and no target is read from the arguments.
    if (command == "emit" || command == "emit_to") {
        auto name = string_arg(args, "event");
        if (!name) return missing(command, "event");
        // The arguments are known to be an object here, since the event name was found in them. An
        // absent payload is sent as null.
        const json::Value* payload = args.find("payload");
        auto sent = events_.emit(*name, payload != nullptr ? json::to_compact(*payload) : "null");
        return sent ? null_answer() : failure(sent.error());
    }
    return std::nullopt;
}

// Commands that act run through the chain to the null answer at its end, while queries return from
// their own branch. Minimizing and maximizing are requests to the window manager, so null means
// asked for, not yet done.
std::optional<Reply> PluginCommands::window(std::string_view command) {
    GtkWindow* w = window_.gtk_window();
    if (w == nullptr) return failure("window " + window_.label() + " is closed");
    // GTK measures in logical units; the size and position answers are multiplied by this factor
    // to give device pixels.
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    if (command == "minimize")
        gtk_window_iconify(w);
    else if (command == "unminimize")
        gtk_window_deiconify(w);
    else if (command == "maximize")
        gtk_window_maximize(w);
    else if (command == "unmaximize")
        gtk_window_unmaximize(w);
    else if (command == "toggle_maximize" || command == "internal_toggle_maximize")
        gtk_window_is_maximized(w) ? gtk_window_unmaximize(w) : gtk_window_maximize(w);
    else if (command == "close")
        window_.request_close();
    else if (command == "destroy")
        gtk_widget_destroy(GTK_WIDGET(w));
    else if (command == "set_focus")
        window_.show_and_focus();
    else if (command == "start_dragging")
        start_dragging(w);
    else if (command == "is_maximized")
        return bool_answer(gtk_window_is_maximized(w));
    else if (command == "is_minimized")
        return bool_answer(has_state(w, GDK_WINDOW_STATE_ICONIFIED));
    else if (command == "is_fullscreen")
        return bool_answer(has_state(w, GDK_WINDOW_STATE_FULLSCREEN));
    else if (command == "is_visible")
        return bool_answer(gtk_widget_get_visible(GTK_WIDGET(w)));
    else if (command == "is_focused")
        return bool_answer(gtk_window_is_active(w));
    else if (command == "is_decorated")
        return bool_answer(gtk_window_get_decorated(w));
    else if (command == "is_resizable")
        return bool_answer(gtk_window_get_resizable(w));
    else if (command == "is_always_on_top")
        return bool_answer(false);
    else if (command == "is_maximizable" || command == "is_minimizable" ||
             command == "is_closable" || command == "is_enabled")
        return bool_answer(true);
    else if (command == "title")
        return string_answer(gtk_window_get_title(w) != nullptr ? gtk_window_get_title(w) : "");
    else if (command == "scale_factor")
        return answer(std::to_string(scale));
    else if (command == "inner_size" || command == "outer_size") {
        gint width = 0, height = 0;
        gtk_window_get_size(w, &width, &height);
        // At scale 2 a window of 800 by 600 answers 1600 by 1200. The leading 1LL makes the
        // product long long, as pair_answer takes it, instead of multiplying in int.
        return pair_answer("width", 1LL * width * scale, "height", 1LL * height * scale);
    } else if (command == "inner_position" || command == "outer_position") {
        gint x = 0, y = 0;
        gtk_window_get_position(w, &x, &y);
        return pair_answer("x", 1LL * x * scale, "y", 1LL * y * scale);
    } else
        return std::nullopt;
    // The window pointer must not be used from here on, because the destroy command arrives here
    // too.
    return null_answer();
}

std::optional<Reply> PluginCommands::opener(std::string_view command,
                                            const json::Value& args) const {
    if (command == "open_url") {
        auto url = string_arg(args, "url");
        if (!url) return missing(command, "url");
        // Only the system's own choice of program: naming one would let the page start any program.
        if (auto with = string_arg(args, "with"); with && !with->empty())
            return failure("opening with a chosen program is not allowed");
        // This test has to stay ahead of the open call, which hands the address to the system as
        // it stands.
        if (!opener_url_allowed(*url)) return failure("Not allowed to open url " + *url);
        auto opened = platform::open_with_system(*url);
        return opened ? null_answer() : failure(opened.error());
    }
    // A single "path" and a list "paths" may come together; the single one goes first, and list
    // entries that are no strings are skipped.
    if (command == "reveal_item_in_dir") {
        std::vector<std::string> paths;
        if (auto path = string_arg(args, "path")) paths.push_back(*path);
        if (const json::Value* many = args.find("paths");
            many != nullptr && many->kind() == json::Value::Kind::Array)
            for (const json::Value& p : many->items())
                if (p.kind() == json::Value::Kind::String) paths.push_back(p.as_string());
        if (paths.empty()) return missing(command, "path");
        // Paths are handled one by one, so a bad third path fails the call after the folders of
        // the first two have been opened.
        for (const std::string& p : paths) {
            // The existence test below takes an error code, so a path that cannot be examined is
            // refused instead of raising an exception.
            const std::filesystem::path item = platform::path_from_text(p);
            std::error_code error;
            if (!item.is_absolute() || !std::filesystem::exists(item, error))
                return failure("cannot reveal " + p + ": not an existing absolute path");
            // The containing folder is opened, not the item itself: /data/a.txt opens /data. Two
            // items in one folder open it twice.
            auto opened = platform::open_with_system(platform::path_text(item.parent_path()));
            if (!opened) return failure(opened.error());
        }
        return null_answer();
    }
    return std::nullopt;
}

// The callbacks run after this call has returned, so they hold the responder by value; a captured
// reference would dangle. The parent may be null, which the dialogs accept, so a closed window is
// no failure here, unlike in window.
void PluginCommands::dialog(std::string_view command, const json::Value& args,
                            const Responder& respond) {
    GtkWindow* parent = window_.gtk_window();
    if (command == "message") {
        show_message(parent, message_box(args), [respond] { respond(null_answer()); });
    } else if (command == "confirm") {
        show_confirm(parent, message_box(args), [respond](bool ok) { respond(bool_answer(ok)); });
    } else if (command == "open" || command == "save") {
        FileDialog request = file_dialog(args, command == "save");
        // Copied out because the request is local and gone by the time the user answers.
        const bool many = request.multiple;
        show_file_dialog(parent, request, [respond, many](std::vector<std::string> paths) {
            // Cancelling answers null for single and multiple choice alike, never an empty list.
            // The test also has to come before front(), which needs an element.
            if (paths.empty()) return respond(null_answer());
            if (!many) return respond(string_answer(paths.front()));
            std::string list = "[";
            for (const std::string& p : paths) {
                // The list starts as "[", so a length above 1 means a path is already in it and a
                // comma is due. Two paths give ["/a","/b"].
                if (list.size() > 1) list += ',';
                json::write_escaped(list, p);
            }
            respond(answer(list + "]"));
        });
    } else {
        // run has cut off the prefix and the plugin name, so the full key is put together again
        // for the failure text.
        respond(not_provided("plugin:dialog|" + std::string(command)));
    }
}

}  // namespace app::shell
