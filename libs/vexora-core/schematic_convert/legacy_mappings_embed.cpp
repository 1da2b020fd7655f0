// Build step: legacy_mappings.json in, a C++ source out that holds it as Base64 text of a gzip
// file named legacy_mappings.json. Compressing keeps the program small; the build runs this only
// when the JSON changes.
//
//   legacy_mappings_embed <legacy_mappings.json> <output.cpp>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base64.hpp"

namespace {

// gzip with a fixed header (no time stamp) so that the same JSON always gives the same bytes.
bool gzip_named(std::string_view bytes, const char* name, std::string& out) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    gz_header header{};
    header.name = reinterpret_cast<Bytef*>(const_cast<char*>(name));
    header.os = 255;  // unknown: the bytes do not depend on the build host
    if (deflateSetHeader(&stream, &header) != Z_OK) {
        deflateEnd(&stream);
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::array<unsigned char, 64 * 1024> buffer{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = deflate(&stream, Z_FINISH);
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

std::string source_of(std::string_view base64) {
    std::ostringstream out;
    out << "// Generated from legacy_mappings.json by legacy_mappings_embed: do not edit.\n"
           "#include <string_view>\n\nnamespace vexora {\n\n"
           "std::string_view legacy_mappings_base64();\n"
           "std::string_view legacy_mappings_base64() {\n"
           "    return\n";
    constexpr std::size_t kLine = 96;
    for (std::size_t at = 0; at < base64.size(); at += kLine)
        out << "        \"" << base64.substr(at, kLine) << "\"\n";
    // The text ends with a line break, as the file it was made from did.
    out << "        \"\\n\";\n}\n\n}  // namespace vexora\n";
    return out.str();
}

// The standard library's files alone: the tool also runs where the platform layer has no file
// services (a Windows build, under its emulator).
std::optional<std::string> read_whole(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    if (!(bytes << in.rdbuf())) return std::nullopt;
    return std::move(bytes).str();
}

// Beside the target first, so that a failed run leaves no half source for the next build.
bool write_whole(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: legacy_mappings_embed <legacy_mappings.json> <output.cpp>\n");
        return 2;
    }
    const auto json = read_whole(argv[1]);
    if (!json) {
        std::fprintf(stderr, "legacy_mappings_embed: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string gzipped;
    if (!gzip_named(*json, "legacy_mappings.json", gzipped)) {
        std::fprintf(stderr, "legacy_mappings_embed: cannot compress %s\n", argv[1]);
        return 1;
    }
    const std::string source = source_of(platform::encode_base64(gzipped));
    if (!write_whole(argv[2], source)) {
        std::fprintf(stderr, "legacy_mappings_embed: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
