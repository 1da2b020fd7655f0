// Turns a folder of front-end files into C++: one table of (path, MIME type, Brotli-compressed
// bytes, decoded size), sorted by path, the hashes of each HTML page's inline scripts, and the
// content-security policy that the shell sends with every page.
//
//   vexora-embed-assets <folder> <policy text file> <output.cpp>
//
// The output is replaced only when its text changes, so that an identical front-end build
// compiles nothing again.

#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/embed/generator/inline_scripts.hpp"
#include "frontend/embed/script_hash.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"

namespace fs = std::filesystem;
using frontend::script_hash;
using frontend::embed_generator::inline_scripts;

namespace {

// Best compression: the build runs it once per front-end build, the program decodes at the same
// speed whatever the quality.
constexpr int kQuality = BROTLI_MAX_QUALITY;

struct Entry {
    std::string path;  // "/" and the place in the folder
    std::string mime;
    std::string bytes;
    std::string stored;
    std::vector<std::string> script_hashes;  // HTML pages only
};

std::string read_file(const fs::path& file) {
    auto bytes = platform::read_file(file);
    if (!bytes)
        throw std::runtime_error("cannot read " + platform::path_text(file) + ": " +
                                 bytes.error().message());
    return std::move(*bytes);
}

// The content type that the page needs for each kind of file; scripts must be JavaScript, or
// the web view refuses to run them as modules.
std::string mime_type_of(const std::string& path) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html"},       {".js", "text/javascript"}, {".mjs", "text/javascript"},
        {".css", "text/css"},         {".txt", "text/plain"},     {".json", "application/json"},
        {".map", "application/json"}, {".svg", "image/svg+xml"},  {".png", "image/png"},
        {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},    {".gif", "image/gif"},
        {".webp", "image/webp"},      {".ico", "image/x-icon"},   {".woff2", "font/woff2"},
        {".woff", "font/woff"},       {".ttf", "font/ttf"},       {".wasm", "application/wasm"},
    };
    std::string extension = platform::path_text(platform::path_from_text(path).extension());
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [ext, type] : kTypes) {
        if (ext != extension) continue;
        std::string full(type);
        if (full.starts_with("text/")) full += "; charset=utf-8";
        return full;
    }
    return "application/octet-stream";
}

BrotliEncoderMode mode_of(const std::string& mime) {
    if (mime.starts_with("font/")) return BROTLI_MODE_FONT;
    if (mime.starts_with("text/") || mime.starts_with("application/json") ||
        mime == "image/svg+xml")
        return BROTLI_MODE_TEXT;
    return BROTLI_MODE_GENERIC;
}

std::string compress(const std::string& bytes, BrotliEncoderMode mode, const std::string& path) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    std::size_t size = out.size();
    if (out.empty() || !BrotliEncoderCompress(kQuality, BROTLI_DEFAULT_WINDOW, mode, bytes.size(),
                                              reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                              reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("cannot compress " + path);
    out.resize(size);
    return out;
}

// Every byte as a hex escape, 32 bytes a line.
void append_literal(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "    \"";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0 && i % 32 == 0) out += "\"\n    \"";
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    out += '"';
}

// A plain text as a string literal (paths, types, hashes, the policy).
std::string text_literal(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::vector<Entry> read_folder(const fs::path& folder) {
    std::vector<Entry> entries;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        const std::string relative = item.path().lexically_relative(folder).generic_string();
        if (std::ranges::any_of(relative,
                                [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; }))
            throw std::runtime_error("unusable file name " + relative);
        Entry entry;
        entry.path = "/" + relative;
        entry.mime = mime_type_of(relative);
        entry.bytes = read_file(item.path());
        if (entry.mime.starts_with("text/html"))
            for (const auto& script : inline_scripts(entry.bytes))
                entry.script_hashes.push_back(script_hash(script));
        entries.push_back(std::move(entry));
    }
    // Byte order, the order in which the lookup searches.
    std::ranges::sort(entries, {}, &Entry::path);
    return entries;
}

std::string generated_source(const std::vector<Entry>& entries, std::string_view policy) {
    std::string data, table, hashes, pages;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string name = "kFile" + std::to_string(i);
        data += "// " + entry.path + "\nconstexpr char " + name + "[] =\n";
        append_literal(data, entry.stored);
        data += ";\n\n";
        table += "    {" + text_literal(entry.path) + ", " + text_literal(entry.mime) + ", {" +
                 name + ", sizeof " + name + " - 1}, " + std::to_string(entry.bytes.size()) +
                 "},\n";
        if (!entry.mime.starts_with("text/html")) continue;
        std::string list = "{}";
        if (!entry.script_hashes.empty()) {
            const std::string hashes_name = "kPageHashes" + std::to_string(i);
            hashes += "constexpr std::string_view " + hashes_name + "[] = {";
            for (const auto& hash : entry.script_hashes) hashes += text_literal(hash) + ", ";
            hashes += "};\n";
            list = hashes_name;
        }
        pages += "    {" + text_literal(entry.path) + ", " + list + "},\n";
    }
    return "// Generated by vexora-embed-assets from the front end's build: do not edit.\n"
           "#include \"frontend/embed/asset_table.hpp\"\n\n"
           "namespace frontend::assets {\n\nnamespace {\n\n" +
           data + "constexpr TableEntry kTable[] = {\n" + table + "};\n\n" + hashes +
           "constexpr PageScripts kPages[] = {\n" + pages +
           "};\n\n}  // namespace\n\n"
           "std::span<const TableEntry> table() { return kTable; }\n\n"
           "std::span<const PageScripts> page_scripts() { return kPages; }\n\n"
           "std::string_view policy() { return " +
           text_literal(policy) + "; }\n\n}  // namespace frontend::assets\n";
}

void write_if_changed(const fs::path& output, const std::string& text) {
    if (auto old = platform::read_file(output); old && *old == text) return;
    if (auto written = platform::atomic_replace(output, text); !written)
        throw std::runtime_error("cannot write " + platform::path_text(output) + ": " +
                                 written.error().message());
}

std::string stripped(std::string text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.pop_back();
    const auto first = std::ranges::find_if_not(text, space);
    return std::string(first, text.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vexora-embed-assets <folder> <policy file> <output.cpp>\n");
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        if (!fs::is_regular_file(folder / "index.html"))
            throw std::runtime_error(platform::path_text(folder) + " has no index.html");
        std::vector<Entry> entries = read_folder(folder);
        // One stream per file, compressed side by side: the main script alone takes most of the
        // time.
        std::vector<std::future<std::string>> compressed;
        for (const Entry& entry : entries)
            compressed.push_back(std::async(std::launch::async, [&entry] {
                return compress(entry.bytes, mode_of(entry.mime), entry.path);
            }));
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].stored = compressed[i].get();
        const std::string policy = stripped(read_file(argv[2]));
        if (policy.empty() || std::ranges::any_of(policy, [](unsigned char c) { return c < 0x20; }))
            throw std::runtime_error(std::string(argv[2]) + " must hold the policy on one line");
        write_if_changed(argv[3], generated_source(entries, policy));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vexora-embed-assets: %s\n", error.what());
        return 1;
    }
    return 0;
}
