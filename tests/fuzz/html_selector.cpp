// Pages of outside sites read by selectors: the input's first line is a selector, the rest a
// page, both any bytes. Every element select_all answers matches, and select_first is its first.

#include <chrono>

#include "fuzz_input.hpp"
#include "html/document.hpp"
#include "html/selector.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = fuzz::text_of(data, size);
    auto line_end = input.find('\n');
    auto selector_text = input.substr(0, line_end);
    auto page =
        line_end == std::string_view::npos ? std::string_view{} : input.substr(line_end + 1);

    auto selector = html::Selector::compile(selector_text);
    const html::ParseBudget budget{.max_bytes = 64u << 20, .max_time = std::chrono::seconds(1)};
    auto document = html::parse_document(page, budget);
    auto fragment = html::parse_fragment(page, budget);
    if (!selector) return 0;
    for (const auto* parsed : {&document, &fragment}) {
        if (!*parsed) continue;
        auto root = (*parsed)->root();
        auto all = html::select_all(root, *selector);
        for (auto node : all) fuzz::require(selector->matches(node), "a selected element matches");
        auto first = html::select_first(root, *selector);
        fuzz::require(first.has_value() != all.empty(),
                      "select_first finds an element when select_all does");
        if (first)
            fuzz::require(*first == all.front(), "select_first answers the first of select_all");
    }
    return 0;
}
