/*
 * Puts throwaway files on disk for the Java tests: a temporary folder that removes itself, plain
 * text files, and shell scripts that print fixed bytes. write_fake_java builds on write_script,
 * which builds on write_text, so missing parent folders are created for all of them. Failures
 * throw, which ends the test that asked.
 */
#include "fake_java.hpp"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace java::testing {
namespace fs = std::filesystem;

namespace {

// A printf format printing the bytes as octal escapes, so no byte needs shell quoting.
std::string printf_format(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // Without the cast a byte such as 0xFF could be negative and give wrong digits. As
        // unsigned, 0xFF becomes \377 and 'J' (74) becomes \112.
        const auto b = static_cast<unsigned char>(c);
        out += '\\';
        out += static_cast<char>('0' + (b >> 6));
        out += static_cast<char>('0' + ((b >> 3) & 7));
        out += static_cast<char>('0' + (b & 7));
    }
    return out;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vexora-java-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` must be a writable string
    // and is stored only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error code overload keeps a failed cleanup from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

void write_text(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Stream writes fail silently, so the flush forces the bytes out and shows a full disk or an
    // unwritable path here.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void write_script(const fs::path& file, std::string_view on_stderr, std::string_view on_stdout) {
    write_text(file, "#!/bin/sh\nprintf '" + printf_format(on_stderr) + "' >&2\nprintf '" +
                         printf_format(on_stdout) + "'\n");
    // Replaces the mode with 0750; a file fresh from write_text has no execute bit and could not
    // be started.
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

fs::path write_fake_java(const fs::path& folder, std::string_view version) {
    const fs::path java = folder / "bin" / "java";
    write_script(java, "openjdk version \"" + std::string(version) +
                           "\" 2023-10-17\nOpenJDK Runtime Environment (build " +
                           std::string(version) + ")\n");
    return java;
}

}  // namespace java::testing
