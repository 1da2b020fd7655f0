// Writes the TypeScript module of the page's half of the command table.
//   record-types              the module on standard output
//   record-types --write F    F replaced when its text differs, left untouched otherwise, so
//                             that what depends on it builds again only for a changed table
//   record-types --check F    fails, saying so, when F is not the module the tables give

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "record_types/page_commands.hpp"

namespace {

bool read_file(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string module = record_types::page_commands_module();
    if (argc == 1) {
        std::fwrite(module.data(), 1, module.size(), stdout);
        return 0;
    }
    std::string_view mode = argv[1];
    if (argc != 3 || (mode != "--write" && mode != "--check")) {
        std::fprintf(stderr, "usage: record-types [--write FILE | --check FILE]\n");
        return 2;
    }
    std::string current;
    bool present = read_file(argv[2], current);
    if (present && current == module) return 0;
    if (mode == "--check") {
        std::fprintf(stderr,
                     "%s is not the module the command table and field tables give: run "
                     "scripts/generate-types and commit it\n",
                     argv[2]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << module;
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
