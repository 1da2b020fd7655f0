// record read TYPE FILE: reads FILE with the record's own text reader and prints the record as
// its writer writes it, or the reader's message.
#include <cstdio>
#include <functional>
#include <string_view>

#include "commands.hpp"
#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/instance.hpp"

namespace harness {

namespace {

using Reader = std::function<json::ReadResult<std::string>(std::string_view)>;

template <class T>
Reader pretty_after(json::ReadResult<T> (*read)(std::string_view)) {
    return [read](std::string_view text) -> json::ReadResult<std::string> {
        auto r = read(text);
        if (!r) return std::unexpected(r.error());
        return json::to_text(*r, json::Layout::Pretty);
    };
}

struct Row {
    std::string_view type;
    Reader read;
};

const std::vector<Row>& record_table() {
    using namespace vexora;
    static const std::vector<Row> rows = {
        {"Instance", pretty_after(&deserialize_Instance)},
        {"LoaderKind", pretty_after(&deserialize_LoaderKind)},
        {"LoaderVersion", pretty_after(&deserialize_LoaderVersion)},
        {"PackSource", pretty_after(&deserialize_PackSource)},
        {"QuickPlay", pretty_after(&deserialize_QuickPlay)},
        {"PackShare", pretty_after(&deserialize_PackShare)},
        {"SharePackParams", pretty_after(&deserialize_SharePackParams)},
        {"SharedNews", pretty_after(&deserialize_SharedNews)},
        {"ForgeProvider", pretty_after(&deserialize_ForgeProvider)},
    };
    return rows;
}

}  // namespace

int record_command(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[0] != "read") {
        std::fputs("usage: vexora-harness record read TYPE FILE\n", stderr);
        return 2;
    }
    const Row* row = nullptr;
    for (const auto& r : record_table())
        if (r.type == args[1]) row = &r;
    if (row == nullptr) {
        std::fprintf(stderr, "vexora-harness: unknown record type '%s'\n", args[1].c_str());
        return 2;
    }
    auto bytes = platform::read_file(args[2]);
    if (!bytes) {
        std::fprintf(stderr, "vexora-harness: cannot read %s: %s\n", args[2].c_str(), bytes.error().message().c_str());
        return 2;
    }
    auto out = row->read(*bytes);
    if (!out) {
        std::string message = out.error().to_string() + "\n";
        std::fwrite(message.data(), 1, message.size(), stdout);
        return 1;
    }
    std::fwrite(out->data(), 1, out->size(), stdout);
    return 0;
}

}  // namespace harness
