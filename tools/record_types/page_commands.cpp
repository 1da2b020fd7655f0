#include "record_types/page_commands.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/commands/command_rows.hpp"
#include "app/frame/launch_worker.hpp"
#include "app/frame/modpack_events.hpp"
#include "app/frame/page_events.hpp"
#include "record_types/ts_type.hpp"
#include "self_update/update_run.hpp"
#include "vexora-core/content/content_install.hpp"
#include "vexora-core/core/instance_progress.hpp"
#include "vexora-core/core/protected_text.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/schematic/schematic_commands.hpp"
#include "vexora-core/schematic/schematic_records.hpp"
#include "vexora-core/server_list/server_list.hpp"

namespace record_types {

// The codecs written by hand: their forms as their writers give them toward the page, and as
// their readers take them from it, each type beside its shape.

// {"channel": "stable"} or {"channel": "exact", "value": "0.15.7"}.
template <>
struct TsType<vexora::LoaderVersion> {
    static TsForm form(TsModule&) {
        return {
            R"({ channel: "stable" | "unstable" } | { channel: "exact"; value: string })",
            R"({ tag: "channel", cases: { stable: {}, unstable: {}, exact: { value: "string" } } })"};
    }
};
// Clear text toward the page; a value that does not unprotect comes as null.
template <>
struct TsCodec<vexora::ProtectedOptionalText, std::optional<std::string>> {
    static TsForm form(TsModule&) { return {"string | null", R"({ or_null: "string" })"}; }
};
// Clear texts toward the page; values that do not unprotect are left out.
template <>
struct TsCodec<vexora::ProtectedTextMap, std::map<std::string, std::string>> {
    static TsForm form(TsModule&) { return {"Record<string, string>", R"({ map: "string" })"}; }
};
// [file name, path, size, time].
template <>
struct TsType<vexora::SchematicDownloadFile> {
    static TsForm form(TsModule&) {
        return {"[string, string, number, number]",
                R"({ tuple: ["string", "string", "number", "number"] })"};
    }
};
// A rating: null where it is none or not finite.
template <class M>
struct TsCodec<vexora::RatingCodec, M> {
    static TsForm form(TsModule&) { return {"number | null", R"({ or_null: "number" })"}; }
};
// An integer in -128..127, or null.
template <>
struct TsCodec<vexora::AcceptTexturesCodec, std::optional<std::int8_t>> {
    static TsForm form(TsModule&) { return {"number | null", R"({ or_null: "number" })"}; }
};
// An argument read whole by a reader of its own: the record it reads.
template <class T, std::expected<T, std::string> (*Reader)(const json::Value&), class M>
struct TsCodec<app::ValueReaderCodec<T, Reader>, M> {
    static TsForm form(TsModule& m) { return ts_form<M>(m); }
};

namespace {

// The answer of a command that answers nothing is null.
template <class T>
TsForm answer_form(TsModule& m) {
    if constexpr (std::is_void_v<T>)
        return {"null", ts_literal("null")};
    else
        return ts_form<T>(m);
}

// The argument object: a required key must be there (null only where its type says so); any
// other may be left out or null.
template <class A>
std::string arguments_type(TsModule& m) {
    std::vector<std::string> keys;
    std::apply(
        [&](const auto&... f) {
            [[maybe_unused]] auto key = [&](const auto& field) {
                using F = std::remove_cvref_t<decltype(field)>;
                std::string type =
                    TsCodec<typename F::codec, typename F::member_type>::form(m).type;
                if (field.presence == json::Presence::Required) {
                    keys.push_back(std::string(field.key) + ": " + type);
                } else {
                    if (!type.ends_with(" | null")) type += " | null";
                    keys.push_back(std::string(field.key) + "?: " + type);
                }
            };
            (key(f), ...);
        },
        json::Record<A>::fields);
    if (keys.empty()) return "Record<string, never>";
    std::string out = "{";
    for (std::size_t i = 0; i < keys.size(); ++i) out += (i ? "; " : " ") + keys[i];
    return out + " }";
}

// Every command's row of the Commands interface and its row of the table of answer shapes.
struct TypeRows {
    TsModule& module;
    std::vector<std::string> lines;
    std::vector<std::string> shapes;

    template <class C>
    void add(std::string_view name) {
        std::string args = arguments_type<typename C::Arguments>(module);
        TsForm answer = answer_form<typename C::Value>(module);
        lines.push_back("  " + std::string(name) + ": { args: " + args +
                        "; answer: " + answer.type + " };");
        shapes.push_back("  " + shape_key(name) + ": " + answer.shape + ",");
    }
    template <class C>
    void inline_row(std::string_view name, const C&) {
        add<C>(name);
    }
    template <class C>
    void sync(std::string_view name, const C&) {
        add<C>(name);
    }
    template <class C>
    void async(std::string_view name, const C&) {
        add<C>(name);
    }
    template <class C>
    void cancellable(std::string_view name, const C&) {
        add<C>(name);
    }
};

struct EventRows {
    std::vector<std::string> lines;
    std::vector<std::string> shapes;
};

// Every event by name and the type and shape of its payload, its records declared in the
// module.
template <class... Es>
EventRows event_rows(TsModule& m, std::tuple<Es...>*) {
    // The progress record that four events share first, then the rest in the list's order.
    ts_type<vexora::InstanceProgress>(m);
    EventRows rows;
    auto add = [&](std::string_view name, TsForm payload) {
        rows.lines.push_back("  " + ts_literal(name) + ": " + payload.type + ";");
        rows.shapes.push_back("  " + shape_key(name) + ": " + payload.shape + ",");
    };
    (add(Es::name, ts_form<typename Es::Payload>(m)), ...);
    return rows;
}

}  // namespace

std::string page_commands_module() {
    TsModule m;
    TypeRows rows{m, {}, {}};
    app::command_rows(rows, app::LaunchFlow{});
    const EventRows events = event_rows(m, static_cast<app::PageEvents*>(nullptr));
    std::string out =
        "\n// Every command of the back end's table by name: the arguments it reads (camelCase "
        "keys) and\n// its answer.\nexport interface Commands {\n";
    for (const auto& line : rows.lines) out += line + "\n";
    out += "}\n";
    out +=
        "\n// Every event of the back end by name: the payload it carries.\nexport interface "
        "Events {\n";
    for (const auto& line : events.lines) out += line + "\n";
    out += "}\n";
    out +=
        "\n// The types above as data, for the channel's check of every answer and event "
        "(ipc/record_check.ts\n// reads them): each record and tagged choice by its name, a "
        "key that may be missing as \"key?\".\nexport const recordShapes = {\n" +
        m.shapes() + "} as const satisfies Record<string, NamedShape>;\n";
    out += "\n// The shape of every command's answer.\nexport const answerShapes = {\n";
    for (const auto& line : rows.shapes) out += line + "\n";
    out += "} as const satisfies Record<keyof Commands, Shape>;\n";
    out += "\n// The shape of every event's payload.\nexport const eventShapes = {\n";
    for (const auto& line : events.shapes) out += line + "\n";
    out += "} as const satisfies Record<keyof Events, Shape>;\n";
    return m.render(
               "// Generated by tools/record_types from the command table and the records' field "
               "tables: do not\n"
               "// edit; scripts/generate-types writes it again. A key that may be missing is "
               "optional, a value\n"
               "// that may be absent is null.\n\n"
               "import type { NamedShape, Shape } from \"../ipc/record_check\";\n") +
           out;
}

}  // namespace record_types
