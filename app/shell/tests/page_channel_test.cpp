// The page channel's messages, and the scripts that carry answers and events into the page,
// run in a real JavaScript engine to see what the page receives.
#include "app/shell/page_channel.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>

#include "app/shell/page_scripts.hpp"

namespace app::shell {
namespace {

// The id is kept as JSON text, not as a decoded value: the number 7 gives 7, while the string
// "shell:1" keeps its quotes. reply_script takes an id in that same form further down, so both
// kinds of id can go back to the page unchanged.
TEST(PageChannel, ReadsCalls) {
    auto call = read_page_call(R"({"id":7,"cmd":"get_instance","args":{"instanceId":"a"}})");
    ASSERT_TRUE(call) << call.error();
    EXPECT_EQ(call->id, "7");
    EXPECT_EQ(call->command, "get_instance");
    EXPECT_EQ(json::to_compact(call->args), R"({"instanceId":"a"})");

    // A call that leaves out args reads as one with an empty object, not as an error.
    auto shell_call = read_page_call(R"({"id":"shell:1","cmd":"plugin:dialog|confirm"})");
    ASSERT_TRUE(shell_call) << shell_call.error();
    EXPECT_EQ(shell_call->id, R"("shell:1")");
    EXPECT_EQ(json::to_compact(shell_call->args), "{}");
}

// Each text breaks one rule: the top level is an array, the id is missing, negative, fractional or
// an object, the cmd is missing, empty or a number, the args are an array, or the JSON is cut off
// or empty.
TEST(PageChannel, RefusesMalformedCalls) {
    for (std::string_view text :
         {R"([1,2])", R"({"cmd":"x"})", R"({"id":-1,"cmd":"x"})", R"({"id":1.5,"cmd":"x"})",
          R"({"id":{},"cmd":"x"})", R"({"id":1})", R"({"id":1,"cmd":""})", R"({"id":1,"cmd":5})",
          R"({"id":1,"cmd":"x","args":[1]})", "{", ""})
        EXPECT_FALSE(read_page_call(text)) << text;
}

// A repeated key is an error because readers differ on which value wins: for the first text one
// would see get_instances and another delete_instance.
TEST(PageChannel, RefusesARepeatedTopLevelKeyWithTheReadersText) {
    for (auto [text, key] :
         {std::pair{R"({"id":6,"cmd":"get_instances","cmd":"delete_instance","args":{}})", "cmd"},
          std::pair{R"({"id":6,"cmd":"x","args":{},"args":{"instanceId":"a"}})", "args"},
          std::pair{R"({"id":6,"id":7,"cmd":"x"})", "id"}}) {
        auto call = read_page_call(text);
        ASSERT_FALSE(call) << text;
        EXPECT_EQ(call.error(), std::string("duplicate field `") + key + "`");
    }
}

// The match covers the whole scheme and host, and after the host only the end or a slash was
// accepted here. A bare prefix test would also take localhost.example.com and localhost:1. Case
// counts too, so the upper-case scheme is refused.
TEST(PageChannel, OwnPagesOnly) {
    for (std::string_view uri :
         {"vexora-app://localhost/index.html", "vexora-app://localhost", "vexora-app://localhost/"})
        EXPECT_TRUE(is_own_page(uri)) << uri;
    for (std::string_view uri :
         {"vexora-app://localhost.example.com/index.html", "vexora-app://localhost:1/x",
          "vexora-app://other/index.html", "https://localhost/index.html", "about:blank",
          "asset://localhost/%2Ftmp%2Fx.png", "VEXORA-APP://localhost/x", ""})
        EXPECT_FALSE(is_own_page(uri)) << uri;
    EXPECT_EQ(page_url("/index.html"), "vexora-app://localhost/index.html");
}

TEST(PageChannel, EventNames) {
    EXPECT_TRUE(valid_event_name("packwiz://open"));
    EXPECT_TRUE(valid_event_name("launch://progress"));
    for (std::string_view name : {"", "a b", "x\"y", "a\nb", "é://x", "a);b"})
        EXPECT_FALSE(valid_event_name(name)) << name;
}

// Whatever the input, the literal holds only ASCII, so DEL (0x7f) and the newline are escaped
// along with everything above ASCII.
TEST(PageChannel, StringLiteralsArePlainAscii) {
    EXPECT_EQ(js_string_literal("a\"b\\c\n\x7f"), R"("a\"b\\c\u000a\u007f")");
    EXPECT_EQ(js_string_literal("\xe2\x80\xa8"), R"("\u2028")");  // a line break in older engines
    // U+1F600 less 0x10000 is 0xf600: its upper ten bits, 0x3d, give d83d and its lower ten,
    // 0x200, give de00.
    EXPECT_EQ(js_string_literal("\xf0\x9f\x98\x80"), R"("\ud83d\ude00")");  // a surrogate pair
    // Each bad byte becomes one U+FFFD: 0xff can't start a sequence, and 0xc3 waits for a second
    // byte that never comes.
    EXPECT_EQ(js_string_literal("\xff\xc3"), R"("\ufffd\ufffd")");          // invalid and truncated
    // These bytes would decode to U+D800, half of a pair, which UTF-8 does not allow; all three
    // are replaced one by one.
    EXPECT_EQ(js_string_literal("\xed\xa0\x80"),
              R"("\ufffd\ufffd\ufffd")");                           // an encoded surrogate
    // Decoded loosely this would be 0x2f, a slash, which has to be written in one byte.
    EXPECT_EQ(js_string_literal("\xc0\xaf"), R"("\ufffd\ufffd")");  // overlong
    // This would be U+07FF, which fits in two bytes.
    EXPECT_EQ(js_string_literal("\xe0\x9f\xbf"),
              R"("\ufffd\ufffd\ufffd")");  // overlong, three bytes
    // This would be U+FFFF, which fits in three bytes.
    EXPECT_EQ(js_string_literal("\xf0\x8f\xbf\xbf"),
              R"("\ufffd\ufffd\ufffd\ufffd")");  // overlong, four bytes
    // U+0800 and U+10000 are the lowest code points that need three and four bytes, so the
    // overlong checks must stop just short of them.
    EXPECT_EQ(js_string_literal("\xe0\xa0\x80\xf0\x90\x80\x80"),
              R"("\u0800\ud800\udc00")");  // the first of each
}

// Runs one of our scripts against receivers that record what they get, as JSON.
class PageScripts : public ::testing::Test {
protected:
    // A bare engine context has no window, so the global object stands in for it. The shell
    // receiver puts "shell" first in its record, which shows which of the two reply functions was
    // called.
    void SetUp() override {
        context_ = jsc_context_new();
        run(R"(var got = null;
               window = globalThis;
               window.__vexora_reply = (id, ok, value) => { got = JSON.stringify([id, ok, value]); };
               window.__vexora_shell_reply = (id, ok, value) => { got = JSON.stringify(["shell", id, ok, value]); };
               window.__vexora_event = (name, payload) => { got = JSON.stringify([name, payload]); };)");
    }
    void TearDown() override { g_object_unref(context_); }

    // Gives back the script's result as text, with "exception: " in front of the message if it
    // threw, so a test can compare any outcome as a string.
    std::string run(const std::string& script) {
        JSCValue* value =
            jsc_context_evaluate(context_, script.c_str(), static_cast<gssize>(script.size()));
        JSCException* exception = jsc_context_get_exception(context_);
        std::string out = exception != nullptr
                              ? std::string("exception: ") + jsc_exception_get_message(exception)
                          : jsc_value_is_undefined(value) ? "undefined"
                                                          : to_string(value);
        // The exception belongs to the context and stays there until cleared; left in place, it
        // would be reported again by the next run. Its message is already copied into out.
        jsc_context_clear_exception(context_);
        g_object_unref(value);
        return out;
    }
    std::string got() { return run("got"); }

    // The engine hands over a new string that must be freed with g_free; null is read as empty
    // text.
    static std::string to_string(JSCValue* value) {
        char* s = jsc_value_to_string(value);
        std::string out = s != nullptr ? s : "";
        g_free(s);
        return out;
    }

    JSCContext* context_ = nullptr;
};

TEST_F(PageScripts, RepliesArriveDecoded) {
    run(reply_script("3", true, R"({"name":"My \"World\"","n":[1,2]})"));
    EXPECT_EQ(got(), R"([3,true,{"name":"My \"World\"","n":[1,2]}])");
    // With ok false the value is plain error text, not JSON, and must arrive as a single string
    // despite its quotes and brackets. JSON.stringify writes the newline back as \n but leaves
    // U+2028 as it is, hence the raw bytes in the expected text.
    run(reply_script("4", false, "instance 'x'); alert(1); ('' was not found\n\xe2\x80\xa8"));
    EXPECT_EQ(got(), "[4,false,\"instance 'x'); alert(1); ('' was not found\\n\xe2\x80\xa8\"]");
    // A string id starting with shell: is answered through the shell's own receiver.
    run(reply_script(R"("shell:2")", true, "true"));
    EXPECT_EQ(got(), R"(["shell","shell:2",true,true])");
    run(reply_script("5", true, "null"));
    EXPECT_EQ(got(), "[5,true,null]");
}

// The script's own value is the report: true when a receiver was there to be called, false when
// there was none.
TEST_F(PageScripts, EventsArriveDecodedAndReportWhetherThePageListened) {
    EXPECT_EQ(run(event_script("packwiz://open", R"("vexora://open?x=1\"); throw 1; (\"")")),
              "true");
    EXPECT_EQ(got(), R"(["packwiz://open","vexora://open?x=1\"); throw 1; (\""])");
    // A payload that is not JSON fails in the page, where it does no harm.
    EXPECT_TRUE(run(event_script("cli://command", "not json")).starts_with("exception: "));
    // SetUp makes a new context for each test, so removing a receiver here does not reach the
    // others.
    run("delete window.__vexora_event");
    EXPECT_EQ(run(event_script("cli://command", R"("instance list")")), "false");
}

TEST_F(PageScripts, ServicesScriptCompiles) {
    const std::string script = page_services_script();
    EXPECT_NE(script.find(kDragRegionAttribute), std::string::npos);
    // new Function parses the script without running it, so the bare engine needs none of the
    // page's objects. A syntax error would come back as an exception instead of the word after the
    // comma.
    EXPECT_EQ(run("new Function(" + js_string_literal(script) + "), 'compiled'"), "compiled");
}

TEST_F(PageScripts, NoReceiverNoError) {
    run("delete window.__vexora_reply; got = null;");
    EXPECT_EQ(run(reply_script("1", true, "1")), "undefined");
    EXPECT_EQ(got(), "null");
}

}  // namespace
}  // namespace app::shell
