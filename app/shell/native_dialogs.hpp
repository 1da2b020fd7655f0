#pragma once
// Native dialogs over window `main`: message and confirmation boxes, and the file and folder
// pickers. Each shows at once and answers through its callback when the user is done; the page
// keeps running meanwhile.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app::shell {

enum class MessageKind { Info, Warning, Error };

struct MessageBox {
    std::string message;
    std::string title;
    MessageKind kind = MessageKind::Info;
};

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct FileDialog {
    bool save = false;       // a save dialog answers one path that need not exist
    bool directory = false;  // pick folders instead of files
    bool multiple = false;
    std::string title;
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
};

// `parent` may be null (no window left).
void show_message(GtkWindow* parent, const MessageBox& box, std::function<void()> done);
// Answers true for OK, false for Cancel or a box closed any other way.
void show_confirm(GtkWindow* parent, const MessageBox& box, std::function<void(bool)> done);
// Answers the chosen paths; empty when the dialog was cancelled.
void show_file_dialog(GtkWindow* parent, const FileDialog& dialog,
                      std::function<void(std::vector<std::string>)> done);

}  // namespace app::shell
