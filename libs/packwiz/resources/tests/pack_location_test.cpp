/*
 * Checks the text functions for pack locations against tables of inputs and expected results. They
 * work on text alone, so no file has to exist and no server runs. The rows do not depend on each
 * other and a failing one prints its input, so a new case is one more row.
 */
#include "packwiz/resources/pack_location.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace packwiz {
namespace {

TEST(PackLocation, FileUrlToPath) {
    struct Case {
        std::string location;
        // Without a value the location names no local file. The same field gives the expected
        // answer of is_file_location.
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file:///home/u/pack/pack.toml", "/home/u/pack/pack.toml"},
        {"file://localhost/srv/pack.toml", "/srv/pack.toml"},
        {"file:///home/u/My%20Packs/pack.toml", "/home/u/My Packs/pack.toml"},
        {"file:///a/%e2%82%AC.toml", "/a/\xE2\x82\xAC.toml"},   // either case of hex digit
        {"file:///srv/100%/pack.toml", "/srv/100%/pack.toml"},  // not followed by two digits
        {"file:///srv/50%2", "/srv/50%2"},                      // cut short at the end
        {"file:///a/%ff%C3.toml", "/a/\xEF\xBF\xBD\xEF\xBF\xBD.toml"},  // malformed UTF-8
        {"file:///a/%2F/b", "/a///b"},      // decoded, left for the path functions
        {"file:///a/%00/b", std::nullopt},  // the system would read /a/
        {"file://server/share/pack.toml", std::nullopt},
        {"file://localhost", std::nullopt},
        {"FILE:///srv/pack.toml", std::nullopt},
        {"https://example.invalid/p/pack.toml", std::nullopt},
        {"/srv/pack.toml", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = file_url_to_path(c.location);
        // Compared as strings, so that a path such as /a///b is checked byte for byte; comparing
        // path objects would treat repeated slashes as one.
        EXPECT_EQ(path ? std::optional(path->string()) : std::nullopt, c.path) << c.location;
        // The two functions must agree on every row. A location that decodes to a NUL byte is
        // therefore no file location, although its scheme and host fit.
        EXPECT_EQ(is_file_location(c.location), c.path.has_value()) << c.location;
    }
}

TEST(PackLocation, AddressArithmetic) {
    // url_base_dir
    EXPECT_EQ(url_base_dir("https://h.invalid/p/pack.toml"), "https://h.invalid/p/");
    // An address that already ends in '/' is its own folder.
    EXPECT_EQ(url_base_dir("https://h.invalid/p/"), "https://h.invalid/p/");
    EXPECT_EQ(url_base_dir("pack.toml"), "");

    struct Join {
        std::string base, relative, joined;
    };
    const Join joins[] = {
        {"https://h.invalid/p/", "mods/My Mod [1.0].pw.toml",
         "https://h.invalid/p/mods/My%20Mod%20%5B1.0%5D.pw.toml"},
        {"", "a b.txt", "a%20b.txt"},  // the base of a text without '/'
        {"b/", "caf\xC3\xA9 100%", "b/caf%C3%A9%20100%25"},
        {"b/", "-._~+:?#", "b/-._~%2B%3A%3F%23"},
        {"b/", "a//c/", "b/a//c/"},  // empty segments survive
        {"b/", "/x", "b//x"},
        {"b/", "../x", "b/../x"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(join_pack_url(j.base, j.relative), j.joined) << j.base << " + " << j.relative;

    struct Resolve {
        std::string base, relative, resolved;
    };
    // Here the folder comes from `base` itself, so its last segment is dropped first:
    // a/b/x.pw.toml leaves a/b/, and ../y.jar is appended unchanged.
    const Resolve resolves[] = {
        {"x.pw.toml", "x.jar", "x.jar"},
        {"mods/x.pw.toml", "x-1.0.jar", "mods/x-1.0.jar"},
        {"mods/x.pw.toml", "My Mod.jar", "mods/My Mod.jar"},  // not encoded
        {"a/b/x.pw.toml", "../y.jar", "a/b/../y.jar"},        // not normalised
        {"a/", "y.jar", "a/y.jar"},
    };
    for (const auto& r : resolves)
        EXPECT_EQ(resolve_relative_url(r.base, r.relative), r.resolved)
            << r.base << " + " << r.relative;

    struct Segment {
        std::string path, first;
    };
    // The empty result covers three inputs alike: no '/', a leading '/' and an empty path.
    const Segment segments[] = {
        {"mods/a.jar", "mods"},
        {"config/sub/x.cfg", "config"},
        {"options.txt", ""},
        {"/mods/a.jar", ""},
        {"", ""},
    };
    for (const auto& s : segments) EXPECT_EQ(first_path_segment(s.path), s.first) << s.path;
}

}  // namespace
}  // namespace packwiz
