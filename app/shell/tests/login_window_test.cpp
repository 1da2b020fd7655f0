// The sign-in window for real: WebKit on a virtual display (run through on_display.sh) shows
// verification pages that a server on 127.0.0.1 serves. The pages post what they see to the
// server, numbered, so the test reads the order in which things happened in the page.
#include "app/shell/login_window.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/microsoft_login.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"

namespace app::shell {
namespace {

using namespace std::chrono_literals;

constexpr char kAppName[] = "Contoso Sign-in";

// Posts "<number> <line>" to /record/<page>; the number orders lines whatever order the
// requests arrive in.
constexpr char kRecorder[] = R"JS(
  const recordTo = location.pathname.split("/")[1];
  let recorded = 0;
  const record = (line) => fetch("/record/" + recordTo, { method: "POST", body: (recorded++) + " " + line });
  const now = () => Math.round(performance.now());
)JS";

// The code field first, its submit button a second later. The field carries a value property of
// its own, as frameworks that track fields do: a value set through it is no user input for them.
constexpr char kFillPage[] = R"HTML(<!doctype html>
<html><head><title>Enter code</title><script>@RECORDER@</script></head>
<body><input id="otc" name="otc" type="text">
<script>
  const field = document.getElementById("otc");
  const own = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
  Object.defineProperty(field, "value", {
    configurable: true,
    get() { return own.get.call(this); },
    set(v) { record("own-setter " + v); own.set.call(this, v); },
  });
  document.addEventListener("input", (e) => record("input " + own.get.call(e.target) + " " + e.bubbles + " " + now()));
  document.addEventListener("change", (e) => record("change " + own.get.call(e.target) + " " + e.bubbles));
  setTimeout(() => {
    const button = document.createElement("button");
    button.type = "submit";
    button.id = "idSIButton9";
    button.addEventListener("click", () => record("click " + now()));
    document.body.appendChild(button);
    record("button " + now());
  }, 1000);
</script></body></html>)HTML";

// The application's name in the title, in text now and later, in an attribute, in a field and
// in a frame of the page's own; the page reports what each reads 1.5 seconds on.
constexpr char kNamesPage[] = R"HTML(<!doctype html>
<html><head><title>Sign in to @NAME@ (@NAME@)</title><script>@RECORDER@</script></head>
<body><p id="now" title="@NAME@">@NAME@ wants to sign you in</p>
<input id="other" value="@NAME@"><iframe id="frame" src="/frame"></iframe>
<script>
  setTimeout(() => {
    const later = document.createElement("div");
    later.id = "later";
    later.textContent = "Continue to @NAME@";
    document.body.appendChild(later);
  }, 500);
  setTimeout(() => {
    const frame = document.getElementById("frame").contentDocument;
    record("title " + document.title);
    record("now " + document.getElementById("now").textContent);
    record("later " + document.getElementById("later").textContent);
    record("attribute " + document.getElementById("now").title);
    record("field " + document.getElementById("other").value);
    record("frame " + (frame && frame.body ? frame.body.textContent : "unreadable"));
    record("webkit " + typeof window.webkit);
    record("handler " + typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vexora));
    record("shell " + typeof window.__vexora_shell_reply);
  }, 1500);
</script></body></html>)HTML";

std::string fill(std::string page, std::string_view marker, std::string_view value) {
    for (auto at = page.find(marker); at != std::string::npos;
         at = page.find(marker, at + value.size()))
        page.replace(at, marker.size(), value);
    return page;
}

class LoginWindowTest : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~LoginWindowTest() { server_.stop(); }
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

    void SetUp() override {
        // /fill2 serves the same page, whose lines then go to a record of their own.
        server_.http.Get(R"(/fill2?)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(fill(kFillPage, "@RECORDER@", kRecorder), "text/html");
        });
        server_.http.Get("/names", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(fill(fill(kNamesPage, "@RECORDER@", kRecorder), "@NAME@", kAppName),
                            "text/html");
        });
        server_.http.Get("/frame", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(fill("<!doctype html><body>Framed @NAME@</body>", "@NAME@", kAppName),
                            "text/html");
        });
        // Reports the cookie the request came with, then sets one that lasts an hour. The page
        // reports to /record/loaded once it runs: by then WebKit has taken the response and
        // stored its cookie, which the request alone does not tell.
        server_.http.Get("/cookie", [this](const httplib::Request& req, httplib::Response& res) {
            add("cookie", "0 " + (req.has_header("Cookie") ? req.get_header_value("Cookie")
                                                           : std::string("none")));
            res.set_header("Set-Cookie", "signin=remembered; Max-Age=3600; Path=/");
            res.set_content(
                "<!doctype html><title>cookie</title><body>cookie"
                "<script>fetch(\"/record/loaded\", { method: \"POST\", body: \"0 loaded\" "
                "});</script>"
                "</body>",
                "text/html");
        });
        server_.http.Post(R"(/record/(\w+))",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              add(req.matches[1], req.body);
                              res.set_content("", "text/plain");
                          });
        ASSERT_TRUE(server_.start());
    }

    void TearDown() override {
        window_.close();
        pump_until([&] { return login_windows().empty(); }, 10s);
    }

    // "<n> <line>" from a page, kept in the page's order.
    void add(const std::string& page, const std::string& body) {
        auto space = body.find(' ');
        std::lock_guard lock(mutex_);
        records_[page].emplace_back(std::stoi(body.substr(0, space)),
                                    space == std::string::npos ? "" : body.substr(space + 1));
    }
    std::vector<std::string> lines(const std::string& page) {
        std::lock_guard lock(mutex_);
        auto numbered = records_[page];
        std::sort(numbered.begin(), numbered.end());
        std::vector<std::string> out;
        for (auto& [n, line] : numbered) out.push_back(line);
        return out;
    }
    std::vector<std::string> starting(const std::string& page, std::string_view prefix) {
        std::vector<std::string> out;
        for (auto& line : lines(page))
            if (line.starts_with(prefix)) out.push_back(line);
        return out;
    }
    void forget(const std::string& page) {
        std::lock_guard lock(mutex_);
        records_.erase(page);
    }

    // Runs the main loop until `done` holds or the time is up.
    static bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    static void pump_for(std::chrono::milliseconds time) {
        pump_until([] { return false; }, time);
    }

    // The top-level windows labelled "ms-login" that still exist.
    static std::vector<GtkWindow*> login_windows() {
        std::vector<GtkWindow*> out;
        GList* all = gtk_window_list_toplevels();
        for (GList* it = all; it != nullptr; it = it->next) {
            auto* w = GTK_WINDOW(it->data);
            const char* role = gtk_window_get_role(w);
            if (role != nullptr && std::string_view(role) == "ms-login") out.push_back(w);
        }
        g_list_free(all);
        return out;
    }

    std::filesystem::path data_dir() const {
        return home_.root() / "cache" / "win.quorvant.vexora" / "ms-login-webview";
    }

    // Opens the cookie page and answers the cookie its request carried, once the page has
    // loaded: a response still on its way would store its cookie after whatever the caller
    // does next, a clear or a close.
    std::string cookie_on_open() {
        forget("cookie");
        forget("loaded");
        window_.open(server_.url("/cookie"), "CODE");
        if (!pump_until([&] { return !lines("cookie").empty() && !lines("loaded").empty(); }, 30s))
            return "no load: " + testing::PrintToString(lines("cookie"));
        return lines("cookie").front();
    }
    // Closes the window and waits until it is gone, its web view with it.
    bool close_and_wait() {
        window_.close();
        return pump_until([&] { return login_windows().empty(); }, 10s);
    }

    test_kit::TempHome home_{"vexora-login-window"};
    // Before the server: its threads may still record a late request while it stops.
    std::mutex mutex_;
    std::map<std::string, std::vector<std::pair<int, std::string>>> records_;
    test_kit::LocalServer server_;
    GtkLoginWindow window_{kAppName};
};

TEST_F(LoginWindowTest, TypesTheCleanedCodeInThroughThePrototypeAndClicksOnceAfterALateButton) {
    window_.open(server_.url("/fill"), "AB\"C<D\\E\nF-12");
    ASSERT_TRUE(pump_until([&] { return !starting("fill", "click").empty(); }, 30s))
        << testing::PrintToString(lines("fill"));
    pump_for(1500ms);  // long enough for a second click or a fill after the first click

    auto all = lines("fill");
    auto button =
        std::find_if(all.begin(), all.end(), [](auto& l) { return l.starts_with("button"); });
    ASSERT_NE(button, all.end());
    // Before the button: fills every 250 ms, each an input then a change event, both bubbling.
    std::vector<std::string> before(all.begin(), button);
    ASSERT_GE(before.size(), 4u) << testing::PrintToString(all);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_TRUE(before[i].starts_with("input ABCDEF-12 true ")) << before[i];
        } else {
            EXPECT_EQ(before[i], "change ABCDEF-12 true");
        }
    }
    // After it: one more fill, then one click 400 ms later, then nothing.
    std::vector<std::string> after(button + 1, all.end());
    ASSERT_EQ(after.size(), 3u) << testing::PrintToString(all);
    EXPECT_TRUE(after[0].starts_with("input ABCDEF-12 true ")) << after[0];
    EXPECT_EQ(after[1], "change ABCDEF-12 true");
    ASSERT_TRUE(after[2].starts_with("click ")) << after[2];
    int filled_at = std::stoi(after[0].substr(after[0].rfind(' ') + 1));
    int clicked_at = std::stoi(after[2].substr(6));
    EXPECT_GE(clicked_at - filled_at, 390);
    EXPECT_TRUE(starting("fill", "own-setter").empty());

    // The window as the user sees it, and its folder kept to its owner.
    auto windows = login_windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_STREQ(gtk_window_get_title(windows[0]), "Sign in to Microsoft");
    int width = 0, height = 0;
    gtk_window_get_size(windows[0], &width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 720);
    struct stat st {};
    ASSERT_EQ(::stat(data_dir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(LoginWindowTest, ReplacesTheNameInTheTitleAndTextButNotInSubFramesAndOffersNoHandler) {
    window_.open(server_.url("/names"), "CODE");
    // Each line is a request of its own, and they may arrive in any order: wait for all nine.
    ASSERT_TRUE(pump_until([&] { return lines("names").size() >= 9; }, 30s))
        << testing::PrintToString(lines("names"));
    EXPECT_EQ(lines("names"), (std::vector<std::string>{
                                  "title Sign in to VEXORANE (VEXORANE)",
                                  "now VEXORANE wants to sign you in",
                                  "later Continue to VEXORANE",
                                  std::string("attribute ") + kAppName,
                                  std::string("field ") + kAppName,
                                  std::string("frame Framed ") + kAppName,
                                  "webkit undefined",
                                  "handler undefined",
                                  "shell undefined",
                              }));
}

TEST_F(LoginWindowTest, AnEmptyApplicationNameReplacesNothing) {
    GtkLoginWindow unnamed("");
    unnamed.open(server_.url("/names"), "CODE");
    ASSERT_TRUE(pump_until([&] { return lines("names").size() >= 9; }, 30s));
    EXPECT_EQ(starting("names", "title"),
              std::vector<std::string>{"title Sign in to Contoso Sign-in (Contoso Sign-in)"});
    EXPECT_EQ(starting("names", "later"),
              std::vector<std::string>{"later Continue to Contoso Sign-in"});
}

TEST_F(LoginWindowTest, ASecondOpenReplacesTheWindowAndAnAddressThatDoesNotParseOpensNone) {
    window_.open(server_.url("/fill"), "FIRST");
    ASSERT_TRUE(pump_until([&] { return !starting("fill", "input").empty(); }, 30s));
    GtkWindow* first = login_windows().at(0);
    // The second page records apart: a line the first page sent before it went may still arrive.
    window_.open(server_.url("/fill2"), "SECOND");
    ASSERT_TRUE(pump_until([&] { return !starting("fill2", "click").empty(); }, 30s));
    auto windows = login_windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NE(windows[0], first);
    ASSERT_FALSE(starting("fill2", "input").empty());
    for (auto& line : starting("fill2", "input"))
        EXPECT_TRUE(line.starts_with("input SECOND ")) << line;

    window_.open("not an address", "THIRD");
    EXPECT_TRUE(pump_until([&] { return login_windows().empty(); }, 10s));
    EXPECT_EQ(window_.gtk_window(), nullptr);
}

TEST_F(LoginWindowTest, ClearingCookiesWithTheWindowOpenAndClosed) {
    // The folder keeps the login between windows.
    EXPECT_EQ(cookie_on_open(), "none");
    ASSERT_TRUE(close_and_wait());
    EXPECT_EQ(cookie_on_open(), "signin=remembered");

    // Open: the web view's data is cleared and the folder stays.
    ASSERT_TRUE(clear_ms_login_cookies(&window_)) << "clear with the window open";
    EXPECT_NE(window_.gtk_window(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(data_dir()));
    EXPECT_EQ(cookie_on_open(), "none");

    // Closed: the folder goes, and with it the login.
    EXPECT_EQ(cookie_on_open(), "signin=remembered");
    ASSERT_TRUE(close_and_wait());
    ASSERT_TRUE(std::filesystem::is_directory(data_dir()));
    auto cleared = clear_ms_login_cookies(&window_);
    ASSERT_TRUE(cleared) << cleared.error();
    EXPECT_FALSE(std::filesystem::exists(data_dir()));
    EXPECT_TRUE(clear_ms_login_cookies(&window_)) << "no folder";
    EXPECT_EQ(cookie_on_open(), "none");
}

}  // namespace
}  // namespace app::shell
