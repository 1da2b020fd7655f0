// The sign-in window's page script in a bare JavaScript engine, with a stand-in document and
// timers that the test advances itself: the counts and times of its attempts, exactly. The
// real window runs it on real pages in login_window_test.cpp.
#include "app/shell/login_page_script.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>

namespace app::shell {
namespace {

// Timers on a clock of the test's; fields that log what is set and dispatched; finders that
// answer what the test registered.
constexpr char kStandIns[] = R"JS(
  var now = 0, timers = [], log = [];
  setInterval = (f, ms) => { const t = { f, ms, next: now + ms, repeat: true, live: true }; timers.push(t); return t; };
  setTimeout = (f, ms) => { const t = { f, ms, next: now + ms, repeat: false, live: true }; timers.push(t); return t; };
  clearInterval = (t) => { t.live = false; };
  function advance(ms) {
    const end = now + ms;
    for (;;) {
      const due = timers.filter((t) => t.live && t.next <= end).sort((a, b) => a.next - b.next)[0];
      if (!due) break;
      now = due.next;
      if (due.repeat) due.next += due.ms; else due.live = false;
      due.f();
    }
    now = end;
  }
  class HTMLInputElement {}
  Object.defineProperty(HTMLInputElement.prototype, "value", { set(v) { log.push("set " + this.label + " " + v); } });
  class Event { constructor(type, init) { this.type = type; this.bubbles = !!(init && init.bubbles); } }
  function field(label) {
    const f = new HTMLInputElement();
    f.label = label;
    f.dispatchEvent = (e) => log.push(e.type + " " + e.bubbles);
    return f;
  }
  const button = (label) => ({ click: () => log.push("click " + label + " " + now) });
  var byId = {}, bySelector = {};
  var NodeFilter = { SHOW_TEXT: 4 };
  var document = { title: "", body: null, getElementById: (id) => byId[id] || null, querySelector: (s) => bySelector[s] || null };
)JS";

class LoginPageScript : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = jsc_context_new();
        ASSERT_FALSE(run(kStandIns).starts_with("exception"));
    }
    void TearDown() override { g_object_unref(context_); }

    void start(std::string_view code, std::string_view app_name) {
        ASSERT_EQ(run(login_page_script(clean_user_code(code), app_name)), "undefined");
    }
    std::string run(const std::string& script) {
        JSCValue* value =
            jsc_context_evaluate(context_, script.c_str(), static_cast<gssize>(script.size()));
        JSCException* exception = jsc_context_get_exception(context_);
        std::string out;
        if (exception != nullptr) {
            out = std::string("exception: ") + jsc_exception_get_message(exception);
        } else if (jsc_value_is_undefined(value)) {
            out = "undefined";
        } else {
            char* s = jsc_value_to_string(value);
            out = s;
            g_free(s);
        }
        jsc_context_clear_exception(context_);
        g_object_unref(value);
        return out;
    }
    std::string log() { return run("JSON.stringify(log)"); }

    JSCContext* context_ = nullptr;
};

TEST(LoginUserCode, DropsWhatCouldBreakItsConstantAndKeepsTheRest) {
    EXPECT_EQ(clean_user_code("AB\"C<D\\E\nF"), "ABCDEF");
    EXPECT_EQ(clean_user_code("ABCD-1234"), "ABCD-1234");
    EXPECT_EQ(clean_user_code("\r\t>'\xc3\xa9"), "\r\t>'\xc3\xa9");
    EXPECT_EQ(clean_user_code("\"<\\\n"), "");
}

TEST_F(LoginPageScript, WithoutAButtonFillsSixtyOneTimesAndStops) {
    run(R"(byId.otc = field("otc"))");
    start("CODE", "");
    run("advance(250)");
    EXPECT_EQ(log(), R"(["set otc CODE","input true","change true"])");
    run("advance(60000)");
    EXPECT_EQ(run("log.length"), "183");  // 61 fills of three entries
    EXPECT_EQ(run("log.filter((l) => l.startsWith('click')).length"), "0");
}

TEST_F(LoginPageScript, ClicksOnce400MsAfterTheFillThatFoundTheButton) {
    start("CODE", "");
    run("advance(1000)");
    EXPECT_EQ(log(), "[]");  // no field yet
    run(R"(bySelector['input[type="tel"]'] = field("tel"); advance(250))");
    EXPECT_EQ(log(), R"(["set tel CODE","input true","change true"])");
    run(R"(bySelector['button[type="submit"]'] = button("late"); log = []; advance(60000))");
    EXPECT_EQ(log(), R"(["set tel CODE","input true","change true","click late 1900"])");
}

TEST_F(LoginPageScript, FindsTheFieldAndButtonInTheirOrder) {
    run(R"(bySelector['input[type="tel"]'] = field("tel");
           bySelector['input[name="otc"]'] = field("name");
           bySelector['button[type="submit"]'] = button("button");
           bySelector['input[type="submit"]'] = button("submit");)");
    start("CODE", "");
    run("advance(1000)");
    EXPECT_EQ(log(), R"(["set name CODE","input true","change true","click submit 650"])");

    run(R"(log = []; byId.otc = field("otc"); byId.idSIButton9 = button("id"); timers = [])");
    start("CODE", "");
    run("advance(1000)");
    EXPECT_EQ(log(), R"(["set otc CODE","input true","change true","click id 1650"])");
}

TEST_F(LoginPageScript, ValuesThatLookLikeScriptStayValues) {
    // A carriage return survives the cleaning, a marker's text in the code is no marker, and
    // the name is matched as plain text.
    const std::string name = "A \"quoted\" \\ </script> @PRODUCT@ \xe2\x80\xa8";
    run(R"(byId.otc = field("otc"); document.title = "Sign in to )" +
        std::string("A \\\"quoted\\\" \\\\ </script> @PRODUCT@ \\u2028") + R"(!")");
    start("X@APP_NAME@\rY", name);
    run("advance(250)");
    EXPECT_EQ(run("log[0]"), "set otc X@APP_NAME@\rY");
    EXPECT_EQ(run("document.title"), "Sign in to VEXORANE!");
}

TEST_F(LoginPageScript, ReplacesTheNameEvery50MsWhileTheDocumentLives) {
    run(R"(document.title = "App and App")");
    start("CODE", "App");
    run("advance(49)");
    EXPECT_EQ(run("document.title"), "App and App");
    run("advance(1)");
    EXPECT_EQ(run("document.title"), "VEXORANE and VEXORANE");
    run(R"(document.title = "App again"; advance(50))");
    EXPECT_EQ(run("document.title"), "VEXORANE again");
}

}  // namespace
}  // namespace app::shell
