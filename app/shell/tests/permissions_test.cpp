// The grants of window main and the opener's scope.
#include "app/shell/permissions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace app::shell {
namespace {

// Ties the list to the check: every key listed must also pass plugin_command_allowed for main. A
// set drops repeats, so equal sizes mean no key is listed twice.
TEST(Permissions, MainWindowHoldsTheGrantedCommandsOnce) {
    auto grants = main_window_grants();
    std::set<std::string_view> unique(grants.begin(), grants.end());
    // The exact count is pinned, so granting or dropping a command means changing this number too.
    EXPECT_EQ(grants.size(), 106u);
    EXPECT_EQ(unique.size(), grants.size());
    for (std::string_view key : grants) {
        EXPECT_TRUE(key.starts_with("plugin:") && key.find('|') != std::string_view::npos) << key;
        EXPECT_TRUE(plugin_command_allowed("main", key)) << key;
    }
}

// A key must match in full and in case: Minimize and a trailing space are both refused. Grants
// belong to a window, so ms-login is refused even the commands that main holds.
TEST(Permissions, WhatThePageMayAndMayNotCall) {
    struct Case {
        std::string_view window, key;
        bool allowed;
    };
    const Case cases[] = {
        {"main", "plugin:window|minimize", true},
        {"main", "plugin:window|toggle_maximize", true},
        {"main", "plugin:window|start_dragging", true},
        {"main", "plugin:dialog|open", true},
        {"main", "plugin:dialog|message", true},
        {"main", "plugin:dialog|confirm", true},  // the dialog service's own confirm box
        {"main", "plugin:opener|open_url", true},
        {"main", "plugin:event|listen", true},
        {"main", "plugin:app|version", true},
        {"main", "plugin:window|set_size", false},
        {"main", "plugin:window|set_title", false},
        {"main", "plugin:window|hide", false},
        {"main", "plugin:updater|check", false},
        {"main", "plugin:deep-link|get_current", false},
        {"main", "plugin:opener|open_path", false},
        {"main", "plugin:window|Minimize", false},
        {"main", "plugin:window|minimize ", false},
        {"ms-login", "plugin:window|minimize", false},
        {"ms-login", "plugin:dialog|confirm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugin_command_allowed(c.window, c.key), c.allowed) << c.window << " " << c.key;
}

TEST(Permissions, OpenerScope) {
    for (std::string_view url :
         {"https://modrinth.com/mod/x", "http://127.0.0.1:8080/", "HTTPS://EXAMPLE.COM",
          "mailto:someone@example.com", "tel:+551100000000"})
        EXPECT_TRUE(opener_url_allowed(url)) << url;
    for (std::string_view url :
         {"file:///etc/passwd", "https:example.com", "javascript:alert(1)", "vexora://open",
          "-https://x", "", "ftp://example.com", "data:text/html,x", " https://x"})
        EXPECT_FALSE(opener_url_allowed(url)) << url;
}

}  // namespace
}  // namespace app::shell
