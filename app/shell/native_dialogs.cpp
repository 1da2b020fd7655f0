#include "app/shell/native_dialogs.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "platform/path_text.hpp"

namespace app::shell {

namespace {

struct BoxAnswer {
    std::function<void(bool)> done;
};

void box_response(GtkDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<BoxAnswer> answer(static_cast<BoxAnswer*>(data));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (answer->done) answer->done(response == GTK_RESPONSE_OK);
}

void show_box(GtkWindow* parent, const MessageBox& box, GtkButtonsType buttons,
              std::function<void(bool)> done) {
    const GtkMessageType type = box.kind == MessageKind::Error     ? GTK_MESSAGE_ERROR
                                : box.kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                                                                   : GTK_MESSAGE_INFO;
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        type, buttons, "%s", box.message.c_str());
    if (!box.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), box.title.c_str());
    // One handler answers once: the response signal comes for OK, Cancel and closing the box.
    g_signal_connect(dialog, "response", G_CALLBACK(box_response), new BoxAnswer{std::move(done)});
    gtk_widget_show(dialog);
}

struct FileAnswer {
    std::function<void(std::vector<std::string>)> done;
};

void file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<FileAnswer> answer(static_cast<FileAnswer*>(data));
    std::vector<std::string> paths;
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        for (GSList* it = files; it != nullptr; it = it->next) {
            paths.emplace_back(static_cast<char*>(it->data));
            g_free(it->data);
        }
        g_slist_free(files);
    }
    g_object_unref(dialog);
    if (answer->done) answer->done(std::move(paths));
}

// GTK 3 patterns are case-sensitive: "*.zip" is also offered as "*.[zZ][iI][pP]".
std::string any_case_pattern(const std::string& extension) {
    std::string pattern = "*.";
    for (unsigned char c : extension) {
        if (std::isalpha(c)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(c));
            pattern += static_cast<char>(std::toupper(c));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            pattern += '[';
            pattern += static_cast<char>(c);
            pattern += ']';
        } else {
            pattern += static_cast<char>(c);
        }
    }
    return pattern;
}

}  // namespace

void show_message(GtkWindow* parent, const MessageBox& box, std::function<void()> done) {
    show_box(parent, box, GTK_BUTTONS_OK, [done = std::move(done)](bool) {
        if (done) done();
    });
}

void show_confirm(GtkWindow* parent, const MessageBox& box, std::function<void(bool)> done) {
    show_box(parent, box, GTK_BUTTONS_OK_CANCEL, std::move(done));
}

void show_file_dialog(GtkWindow* parent, const FileDialog& request,
                      std::function<void(std::vector<std::string>)> done) {
    const GtkFileChooserAction action = request.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        request.title.empty() ? nullptr : request.title.c_str(), parent, action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, request.multiple && !request.save ? TRUE : FALSE);
    if (request.save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    for (const FileFilter& f : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const std::string& extension : f.extensions)
            gtk_file_filter_add_pattern(
                filter, extension == "*" ? "*" : any_case_pattern(extension).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the filter
    }
    if (request.default_path && !request.default_path->empty()) {
        const std::filesystem::path path = platform::path_from_text(*request.default_path);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            gtk_file_chooser_set_current_folder(chooser, platform::path_text(path).c_str());
        } else {
            if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error))
                gtk_file_chooser_set_current_folder(
                    chooser, platform::path_text(path.parent_path()).c_str());
            if (request.save && path.has_filename())
                gtk_file_chooser_set_current_name(chooser,
                                                  platform::path_text(path.filename()).c_str());
        }
    }
    g_signal_connect(dialog, "response", G_CALLBACK(file_response),
                     new FileAnswer{std::move(done)});
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace app::shell
