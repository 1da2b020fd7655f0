// What reading costs in memory, counted by this program's own allocator: what a reader drops is
// checked without being held, what it holds costs tens of bytes per nesting level, and running out
// of memory makes a reader fail, never the process.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <regex>

#include "json/codec.hpp"
#include "sample_records.hpp"

namespace {

// Bytes held now, the most held since the last reset, and a ceiling past which allocation fails.
// One thread allocates while they are read: the test's.
std::size_t g_live = 0;
std::size_t g_peak = 0;
std::size_t g_ceiling = std::numeric_limits<std::size_t>::max();

void* allocate(std::size_t n) {
    if (n > g_ceiling || g_live > g_ceiling - n) return nullptr;
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) return nullptr;
    g_live += malloc_usable_size(p);
    if (g_live > g_peak) g_peak = g_live;
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
    void* p = allocate(n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace json_test {
namespace {

// The most held above what was held before `run`, and what it answered.
template <class F>
std::pair<std::size_t, std::string> peak_of(F&& run) {
    std::size_t before = g_live;
    g_peak = g_live;
    std::string answer = run();
    return {g_peak - before, answer};
}

// `run` with allocation failing once `allowance` more bytes are held.
template <class F>
auto with_allowance(std::size_t allowance, F&& run) {
    struct Lift {
        ~Lift() { g_ceiling = std::numeric_limits<std::size_t>::max(); }
    } lift;
    g_ceiling = g_live + allowance;
    return run();
}

std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

template <class T>
std::string text_answer(std::string_view input) {
    auto r = json::read_text<T>(input);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

constexpr std::size_t kLevels = 1'000'000;

TEST(Memory, WhatNoReaderTakesIsCheckedNotHeld) {
    const std::string deep = nested(kLevels);
    struct Row {
        std::string input;
        std::string (*read)(std::string_view);
        std::string want;
    };
    const Row rows[] = {
        {R"({"kind":"link","url":"u","junk":)" + deep + "}", &text_answer<WholeChoice>,
         R"({"kind":"link","url":"u","fast":false})"},
        {R"({"junk":)" + deep + R"(,"kind":"link","url":"u"})", &text_answer<Choice>,
         R"({"kind":"link","url":"u","fast":false})"},
        {R"({"kind":"nothing","url":)" + deep + "}", &text_answer<Choice>, R"({"kind":"nothing"})"},
        {R"(["link","u",true,)" + deep + "]", &text_answer<WholeChoice>,
         "invalid length 3, expected 2 elements in sequence at line 1 column 2000018"},
        {R"(["nothing",)" + deep + "]", &text_answer<Choice>,
         "invalid length 1, expected 0 elements in sequence at line 1 column 2000012"},
        {R"({"id":"a","colour":{"green":)" + deep + "}}", &text_answer<Sample>,
         "invalid type: sequence, expected unit at line 1 column 2000029"},
    };
    for (const auto& row : rows) {
        auto [peak, answer] = peak_of([&] { return row.read(row.input); });
        EXPECT_EQ(answer, row.want) << row.input.substr(0, 40);
        // One byte per open level, and the growth of the string that holds them.
        EXPECT_LT(peak, 4 * kLevels) << row.input.substr(0, 40);
    }
}

TEST(Memory, HeldValuesCostTensOfBytesPerLevel) {
    const std::string arrays = nested(kLevels);
    std::string objects;
    for (std::size_t i = 0; i < kLevels / 4; ++i) objects += R"({"a":)";
    objects += "null" + std::string(kLevels / 4, '}');
    const std::pair<const std::string*, std::size_t> rows[] = {{&arrays, kLevels},
                                                               {&objects, kLevels / 4}};
    for (auto [text, levels] : rows) {
        auto [peak, answer] = peak_of([&] {
            json::TextReader reader(*text);
            auto v = reader.build_value(nullptr, json::Origin::Buffered);
            return v ? std::string("ok") : v.error().to_string();
        });
        EXPECT_EQ(answer, "ok");
        // An array level: one block of one 16-byte value behind an 8-byte header, and the
        // reader's way back to it; an object level adds the key beside the value.
        EXPECT_LT(peak, levels * (text == &arrays ? 48 : 96)) << text->substr(0, 10);
    }
}

TEST(Memory, RunningOutIsAReaderError) {
    const std::string held = R"({"kind":"link","url":)" + nested(100'000) + "}";
    std::string wide = "[0";
    for (int i = 0; i < 100'000; ++i) wide += ",0";
    wide += "]";
    auto parsed = json::parse_value(R"({"kind":"link","url":)" + wide + "}");
    ASSERT_TRUE(parsed);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(held.data(), 1, held.size(), file);
    const std::regex placed("out of memory at line 1 column [0-9]+");
    auto answer = [](const auto& r) { return r ? std::string("read") : r.error().to_string(); };
    for (std::size_t allowance : {0, 100, 10'000, 1'000'000}) {
        std::size_t before = g_live;
        auto choice = with_allowance(allowance, [&] { return json::read_text<Choice>(held); });
        auto whole = with_allowance(allowance, [&] { return json::read_text<WholeChoice>(held); });
        std::rewind(file);
        auto from_file =
            with_allowance(allowance, [&] { return json::read_file<WholeChoice>(file); });
        auto arguments = with_allowance(allowance, [&] { return json::parse_value(wide); });
        auto from_value =
            with_allowance(allowance, [&] { return json::read_value<Choice>(*parsed); });
        // Everything held on the way was freed: the errors' short texts need no more.
        EXPECT_EQ(g_live, before) << allowance;
        EXPECT_TRUE(std::regex_match(answer(choice), placed))
            << allowance << ": " << answer(choice);
        EXPECT_TRUE(std::regex_match(answer(whole), placed)) << allowance << ": " << answer(whole);
        EXPECT_TRUE(std::regex_match(answer(from_file), placed))
            << allowance << ": " << answer(from_file);
        EXPECT_TRUE(std::regex_match(answer(arguments), placed))
            << allowance << ": " << answer(arguments);
        EXPECT_EQ(answer(from_value), "out of memory") << allowance;
    }
    std::fclose(file);
}

constexpr std::size_t kMiB = 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JSON_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define JSON_TEST_SANITIZED 1
#endif
#endif
#ifdef JSON_TEST_SANITIZED
constexpr bool kSanitized = true;  // reserves far more address space than any limit allows
#else
constexpr bool kSanitized = false;
#endif

std::string deep_under(std::string_view head, std::size_t bytes) {
    std::string s;
    s.reserve(head.size() + bytes + 1);
    s += head;
    s.append(bytes / 2, '[');
    s.append(bytes / 2, ']');
    s += '}';
    return s;
}

// The child's work: 20 MB of nesting under a key no variant reads must read; held, it must fail
// as a reader error. Without the sanitizer both run within a 256 MiB address space.
int child(std::string_view which) {
    if (!kSanitized) {
        rlimit limit{256 * kMiB, 256 * kMiB};
        if (setrlimit(RLIMIT_AS, &limit) != 0) return 10;
    }
    if (which == "dropped") {
        auto r = json::read_text<WholeChoice>(
            deep_under(R"({"kind":"link","url":"u","junk":)", 20 * kMiB));
        const std::string want = R"({"kind":"link","url":"u","fast":false})";
        return r && json::to_text(*r, json::Layout::Compact) == want ? 0 : 1;
    }
    auto r = json::read_text<WholeChoice>(deep_under(R"({"kind":"link","url":)", 20 * kMiB));
    if (r) return 2;
    const std::string& m = r.error().message;
    return m == "out of memory" || m == "invalid type: sequence, expected a string" ? 0 : 3;
}

// This program run again as a child does its work before any test starts, and leaves.
[[maybe_unused]] const bool kChildRun = [] {
    if (const char* which = std::getenv("JSON_MEMORY_CHILD")) _exit(child(which));
    return false;
}();

struct ChildEnd {
    int status;        // the exit status, -1 for any other end
    std::size_t peak;  // its peak resident memory, in bytes
};

// A fresh process, so that its peak holds nothing of this one's.
ChildEnd run_child(const char* which) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("JSON_MEMORY_CHILD", which, 1);
        execl("/proc/self/exe", "json_memory_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {-1, 0};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            static_cast<std::size_t>(usage.ru_maxrss) * 1024};
}

// 20 MB of nesting read by a whole process: under a key no variant reads, its peak stays far
// below what holding it would take (gigabytes); held, it fails cleanly.
TEST(Memory, TwentyMegabytesInAChildProcess) {
    ChildEnd dropped = run_child("dropped");
    EXPECT_EQ(dropped.status, 0);
    EXPECT_LT(dropped.peak, 200 * kMiB);
    if (kSanitized) {
        std::puts(
            "the held case needs an address-space limit, which the sanitizers rule out: "
            "skipped");
        return;
    }
    EXPECT_EQ(run_child("held").status, 0);
}

// After the child process, whose peak would count what this one held when it was made.
// A long text (a log's window: lines with quotes and tabs) is written into room taken once for
// it, with some for the rest of its record: doubling on the way would hold up to three times it.
TEST(Memory, ALongTextIsWrittenHoldingItsJsonOnce) {
    std::string text;
    while (text.size() < 1024 * 1024) text += "[12:00] [main/WARN]: \"x\"\tat y\n";
    auto [peak, written] = peak_of([&] {
        std::string out;
        json::Writer w(out, json::Layout::Compact);
        w.begin_object();
        w.key("content");
        w.string(text);
        w.key("offset");
        w.integer(18446744073709551615u);
        w.end_object();
        return out;
    });
    EXPECT_EQ(written.size(), text.size() + text.size() / 30 * 4 + 44);
    EXPECT_TRUE(written.ends_with(R"(\n","offset":18446744073709551615})"));
    EXPECT_LT(peak, written.size() + 16 * 1024);
}

}  // namespace
}  // namespace json_test
