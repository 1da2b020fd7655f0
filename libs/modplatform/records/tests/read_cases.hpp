#pragma once
// Tables of texts read by one reader each, with the outcome wanted: "ok", or the message that
// the reader's " at line L column C" tail follows.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/error.hpp"

namespace modplatform::testing {

template <class T>
std::string outcome(const json::ReadResult<T>& r) {
    return r ? std::string("ok") : r.error().to_string();
}

using Reader = std::string (*)(std::string_view);
template <auto Read>
std::string read_with(std::string_view text) {
    return outcome(Read(text));
}

struct Case {
    Reader read;
    std::string input;
    std::string want;
};

inline void expect_cases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        std::string got = c.read(c.input);
        if (c.want == "ok") {
            EXPECT_EQ(got, "ok") << c.input;
        } else {
            EXPECT_TRUE(got.starts_with(c.want + " at line "))
                << c.input << "\n  got: " << got << "\n want: " << c.want;
        }
    }
}

}  // namespace modplatform::testing
