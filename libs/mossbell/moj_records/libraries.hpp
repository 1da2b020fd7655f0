#pragma once
// The libraries of a game version: coordinate, downloadable files, natives classifiers, rules
// and repository. Reading checks forms only; whoever lays files out checks their paths
// (platform::check_relative_path).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "json/date_codecs.hpp"
#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/base/download.hpp"
#include "mossbell/base/maven.hpp"
#include "mossbell/moj_records/rules.hpp"

namespace mossbell {

struct VersionLibraryDownload {
    std::optional<std::filesystem::path> path;  // relative to the libraries folder, unchecked
    Download download;
    friend bool operator==(const VersionLibraryDownload&, const VersionLibraryDownload&) = default;
};

struct VersionLibraryDownloads {
    std::optional<VersionLibraryDownload> artifact;
    std::map<std::string, VersionLibraryDownload> classifiers;
    friend bool operator==(const VersionLibraryDownloads&,
                           const VersionLibraryDownloads&) = default;
};

struct VersionLibrary {
    Gav name;
    VersionLibraryDownloads downloads;
    // OS name -> classifier, possibly holding "${arch}"; both verbatim.
    std::optional<std::map<std::string, std::string>> natives;
    std::optional<RuleList> rules;
    std::optional<std::string> url;  // a Maven repository's base address
    friend bool operator==(const VersionLibrary&, const VersionLibrary&) = default;
};

// A file-system path given as a JSON string ("path string"); written as its text.
struct PathString {
    template <class S>
    static json::ReadResult<void> read(S& src, std::filesystem::path& out);
    static void write(json::Writer& w, const std::filesystem::path& v);
};

inline bool no_library_downloads(const VersionLibraryDownloads& d) {
    return !d.artifact && d.classifiers.empty();
}

}  // namespace mossbell

template <>
struct json::Record<mossbell::VersionLibraryDownload> {
    using T = mossbell::VersionLibraryDownload;
    static constexpr std::string_view name = "VersionLibraryDownload";
    static constexpr bool object_only = true;
    static constexpr auto flatten = &T::download;
    static constexpr auto fields = std::tuple{
        field<json::OptionalOf<mossbell::PathString>>("path", &T::path, Presence::Optional)};
};

template <>
struct json::Record<mossbell::VersionLibraryDownloads> {
    using T = mossbell::VersionLibraryDownloads;
    static constexpr std::string_view name = "VersionLibraryDownloads";
    static constexpr auto fields =
        std::tuple{field("artifact", &T::artifact, Presence::Optional).skip_if(json::absent),
                   field("classifiers", &T::classifiers).skip_if(json::empty)};
};

template <>
struct json::Record<mossbell::VersionLibrary> {
    using T = mossbell::VersionLibrary;
    static constexpr std::string_view name = "VersionLibrary";
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("downloads", &T::downloads).skip_if(&mossbell::no_library_downloads),
        field("natives", &T::natives, Presence::Optional).skip_if(json::absent),
        field("rules", &T::rules, Presence::Optional).skip_if(json::absent),
        field("url", &T::url, Presence::Optional).skip_if(json::absent),
    };
};
