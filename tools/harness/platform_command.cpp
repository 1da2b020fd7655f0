// platform OP [JSON]: one operation of the mod platforms' clients on the data folder of
// $XDG_DATA_HOME, with its endpoints.json, its answer caches and its CurseForge key. Prints the
// result as one compact JSON line and exits 0; a pack error prints its text on standard error
// and exits 1; a bad call prints the usage and exits 2.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "json/codec.hpp"
#include "json/value.hpp"
#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/http_client.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/settings/store.hpp"

namespace harness {

namespace {

constexpr const char* kUsage =
    "usage: vexora-harness platform OP [JSON]\n"
    "  OP: modrinth_project modrinth_project_versions modrinth_all_versions\n"
    "      modrinth_resolve_version modrinth_filter_options modrinth_search\n"
    "      curseforge_list_files curseforge_resolve_file curseforge_filter_options\n"
    "      curseforge_search curseforge_project curseforge_cdn_url download\n"
    "  JSON: one object of camelCase arguments (default {})\n";

// A call whose arguments do not fit the operation.
struct BadCall {};

// The operation's arguments, read by name.
class Args {
public:
    explicit Args(const json::Value& object) : object_(object) {}

    std::string text(std::string_view key) const {
        auto v = opt_text(key);
        if (!v) throw BadCall{};
        return *v;
    }
    std::optional<std::string> opt_text(std::string_view key) const {
        const json::Value* v = object_.find(key);
        if (v == nullptr || v->is_null()) return std::nullopt;
        if (v->kind() != json::Value::Kind::String) throw BadCall{};
        return v->as_string();
    }
    template <class T>
    std::optional<T> opt_record(std::string_view key) const {
        const json::Value* v = object_.find(key);
        if (v == nullptr) return std::nullopt;
        auto read = json::read_value<T>(*v);
        if (!read) {
            std::fprintf(stderr, "%s: %s\n", std::string(key).c_str(),
                         read.error().to_string().c_str());
            throw BadCall{};
        }
        return std::move(*read);
    }

private:
    const json::Value& object_;
};

// `instance` of a search: {"gameVersion":…,"loader":…}, either optional.
struct InstanceArg {
    std::optional<std::string> game_version;
    std::optional<std::string> loader;
};

}  // namespace
}  // namespace harness

template <>
struct json::Record<harness::InstanceArg> {
    using T = harness::InstanceArg;
    static constexpr std::string_view name = "InstanceArg";
    static constexpr auto fields =
        std::tuple{field("gameVersion", &T::game_version), field("loader", &T::loader)};
};

namespace harness {

namespace {

template <class T>
std::string compact(const T& value) {
    return json::to_text(value, json::Layout::Compact);
}

// What every operation reaches: the data folder's clients, built once per run.
struct Clients {
    modplatform::ModrinthClient modrinth;
    modplatform::CurseforgeClient curseforge;
};

Clients make_clients(const std::filesystem::path& data_dir) {
    auto endpoints = platform::load_endpoints(data_dir);
    auto web = modplatform::build_http_client().client;
    Clients c{
        modplatform::ModrinthClient{vexora::modrinth_cache_dir(data_dir), web, endpoints},
        modplatform::CurseforgeClient{vexora::curseforge_cache_dir(data_dir),
                                      vexora::curseforge_api_key(data_dir), web, endpoints,
                                      std::make_shared<modplatform::CurseforgePacer>()},
    };
    return c;
}

std::optional<modplatform::SearchInstance> search_instance(const Args& args) {
    auto arg = args.opt_record<InstanceArg>("instance");
    if (!arg) return std::nullopt;
    return modplatform::SearchInstance{std::move(arg->game_version), std::move(arg->loader)};
}

std::uint32_t offset_of(const json::Value& object) {
    const json::Value* v = object.find("offset");
    if (v == nullptr) return 0;
    if (v->kind() != json::Value::Kind::Unsigned || v->as_unsigned() > UINT32_MAX) throw BadCall{};
    return static_cast<std::uint32_t>(v->as_unsigned());
}

std::int64_t integer_of(const json::Value& object, std::string_view key) {
    const json::Value* v = object.find(key);
    if (v == nullptr) throw BadCall{};
    if (v->kind() == json::Value::Kind::Unsigned && v->as_unsigned() <= INT64_MAX)
        return static_cast<std::int64_t>(v->as_unsigned());
    if (v->kind() == json::Value::Kind::Signed) return v->as_signed();
    throw BadCall{};
}

using Result = modplatform::PackResult<std::string>;
using Op = std::function<Result(Clients&, const json::Value&)>;

template <class T>
Result printed(modplatform::PackResult<T> r) {
    if (!r) return std::unexpected(std::move(r.error()));
    return compact(*r);
}

const std::vector<std::pair<std::string_view, Op>>& operations() {
    using namespace modplatform;
    static const std::vector<std::pair<std::string_view, Op>> ops = {
        {"modrinth_project",
         [](Clients& c, const json::Value& o) -> Result {
             return compact(modrinth_project(c.modrinth, Args(o).text("id")));
         }},
        {"modrinth_project_versions",
         [](Clients& c, const json::Value& o) {
             Args a(o);
             return printed(modrinth_project_versions(c.modrinth, a.text("projectId"),
                                                      a.text("gameVersion"), a.opt_text("loader")));
         }},
        {"modrinth_all_versions",
         [](Clients& c, const json::Value& o) {
             return printed(modrinth_all_versions(c.modrinth, Args(o).text("projectId")));
         }},
        {"modrinth_resolve_version",
         [](Clients& c, const json::Value& o) {
             return printed(modrinth_resolve_version(c.modrinth, Args(o).text("versionId")));
         }},
        {"modrinth_filter_options",
         [](Clients& c, const json::Value& o) -> Result {
             return compact(modrinth_filter_options(c.modrinth, Args(o).text("projectType")));
         }},
        {"modrinth_search",
         [](Clients& c, const json::Value& o) {
             Args a(o);
             auto filters = a.opt_record<SearchFilters>("filters").value_or(SearchFilters{});
             return printed(modrinth_search(c.modrinth, a.opt_text("query").value_or(""),
                                            a.text("projectType"), filters, offset_of(o),
                                            search_instance(a)));
         }},
        {"curseforge_list_files",
         [](Clients& c, const json::Value& o) {
             Args a(o);
             return printed(curseforge_list_files(c.curseforge, a.text("modId"),
                                                  a.text("gameVersion"), a.opt_text("loader")));
         }},
        {"curseforge_resolve_file",
         [](Clients& c, const json::Value& o) {
             Args a(o);
             return printed(
                 curseforge_resolve_file(c.curseforge, a.text("projectId"), a.text("fileId")));
         }},
        {"curseforge_filter_options",
         [](Clients& c, const json::Value& o) -> Result {
             return compact(curseforge_filter_options(c.curseforge, Args(o).text("kind")));
         }},
        {"curseforge_search",
         [](Clients& c, const json::Value& o) {
             Args a(o);
             auto filters = a.opt_record<SearchFilters>("filters").value_or(SearchFilters{});
             return printed(curseforge_search(c.curseforge, a.opt_text("query").value_or(""),
                                              a.text("kind"), filters, offset_of(o),
                                              search_instance(a)));
         }},
        {"curseforge_project",
         [](Clients& c, const json::Value& o) {
             return printed(curseforge_project(c.curseforge, Args(o).text("projectId")));
         }},
        {"curseforge_cdn_url",
         [](Clients& c, const json::Value& o) -> Result {
             return compact(curseforge_cdn_url(c.curseforge.endpoints.curseforge_cdn,
                                               integer_of(o, "fileId"), Args(o).text("fileName")));
         }},
        {"download",
         [](Clients& c, const json::Value& o) -> Result {
             Args a(o);
             ResolvedVersion expected;
             expected.sha512 = a.opt_text("sha512");
             expected.sha1 = a.opt_text("sha1");
             auto bytes = download_bytes_with_retry(c.modrinth, a.text("url"), {}, {});
             if (!bytes) return std::unexpected(std::move(bytes.error()));
             if (auto checked = verify_download_hash(expected, *bytes); !checked)
                 return std::unexpected(PackwizError::other(checked.error()));
             std::string out;
             json::Writer w(out, json::Layout::Compact);
             w.begin_object();
             w.key("size");
             w.integer(bytes->size());
             w.key("sha1");
             w.string(hash_hex("sha1", *bytes));
             w.end_object();
             return out;
         }},
    };
    return ops;
}

}  // namespace

int platform_command(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Op* op = nullptr;
    for (const auto& [name, fn] : operations())
        if (name == args[0]) op = &fn;
    auto object = json::parse_value(args.size() == 2 ? args[1] : "{}");
    if (op == nullptr || !object || object->kind() != json::Value::Kind::Object) {
        if (object.has_value() == false)
            std::fprintf(stderr, "%s\n", object.error().to_string().c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto data_dir = data_dir_or_report();
    if (!data_dir) return 1;
    Clients clients = make_clients(*data_dir);
    Result result;
    try {
        result = (*op)(clients, *object);
    } catch (const BadCall&) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().message().c_str());
        return 1;
    }
    std::printf("%s\n", result->c_str());
    return 0;
}

}  // namespace harness
