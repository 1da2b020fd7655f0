/*
 * Checks ordering::stable_sort on small hand-written rows, on move-only elements and on a large
 * run full of ties. Rows pair a key with a name: the sort looks only at the key through the
 * projection &Row::first, so the names show which of several equal rows came first.
 */
#include "ordering/stable_sort.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::pair<int, std::string>;

std::vector<std::string> names(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const auto& [key, name] : rows) out.push_back(name);
    return out;
}

TEST(StableSort, EqualKeysKeepTheirOrder) {
    struct Case {
        std::vector<Row> rows;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{{1, "a"}}, {"a"}},
        {{{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {2, "e"}}, {"b", "d", "a", "c", "e"}},
        {{{1, "a"}, {1, "b"}, {1, "c"}}, {"a", "b", "c"}},
        {{{3, "a"}, {2, "b"}, {1, "c"}}, {"c", "b", "a"}},
    };
    for (const auto& c : cases) {
        auto rows = c.rows;
        ordering::stable_sort(rows, {}, &Row::first);
        EXPECT_EQ(names(rows), c.want);
    }
}

TEST(StableSort, TakesAComparisonAndMovesElementsThatCannotBeCopied) {
    std::vector<std::unique_ptr<int>> values;
    for (int v : {5, 1, 4, 1, 3}) values.push_back(std::make_unique<int>(v));
    // The two 1s are equal by value, so only the address tells them apart. The first stands at
    // index 1 and must end at index 3, ahead of the other.
    const int* first_one = values[1].get();
    ordering::stable_sort(values, [](const auto& a, const auto& b) { return *a > *b; });
    std::vector<int> got;
    for (const auto& v : values) got.push_back(*v);
    EXPECT_EQ(got, (std::vector<int>{5, 4, 3, 1, 1}));
    EXPECT_EQ(values[3].get(), first_one);
}

// A large run with many ties, checked against the order the standard's stable sort defines.
TEST(StableSort, MatchesAStableOrderOnManyTies) {
    std::vector<Row> rows;
    // 7919 % 13 is 2, so the keys run 0, 2, 4 and so on, and come round again every 13 rows, about
    // 769 rows to a key. The name is the row's starting position, so any swapped tie shows.
    for (int i = 0; i < 10000; ++i) rows.emplace_back((i * 7919) % 13, std::to_string(i));
    auto want = rows;
    // Insertion by key bucket gives the stable order without sorting.
    std::vector<std::vector<Row>> buckets(13);
    for (auto& r : want) buckets[static_cast<std::size_t>(r.first)].push_back(r);
    want.clear();
    for (auto& b : buckets) want.insert(want.end(), b.begin(), b.end());
    ordering::stable_sort(rows, {}, &Row::first);
    EXPECT_EQ(rows, want);
}

}  // namespace
