/*
 * Runs the client's install processors of a Forge-family installer as Java processes.
 * run_processor_phase first builds the variable table, extracting installer files on the way, and
 * then takes the processors in list order; the first error ends the phase. For one processor, the
 * jar's manifest gives the main class, the library map gives the class path, the arguments are
 * filled from the table and the exit status decides. The processors share that one table, which
 * does not change once built. Output digests are looked at only after an exit with status 0, and
 * only when the phase asks for it.
 */
#include "mossbell/forge/processors.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

#include "mossbell/moj/file_checks.hpp"
#include "platform/http_client.hpp"
#include "platform/path_text.hpp"
#include "platform/pipe.hpp"
#include "platform/process.hpp"
#include "utf8/utf8_text.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

// The space is part of the prefix, so a line without one after the colon does not match.
constexpr std::string_view kMainClassPrefix = "Main-Class: ";

ForgeError base_failure(BaseError error) { return forge_base_error(std::move(error)); }

// A coordinate becomes a path here, when it is used, and not when the variable is stored. The
// std::get at the end is reached once the other two alternatives are ruled out.
std::string variable_text(const ProcessorVariable& value, const fs::path& libraries_dir) {
    if (const auto* gav = std::get_if<Gav>(&value))
        return platform::path_text(libraries_dir / gav_repository_path(*gav));
    if (const auto* literal = std::get_if<std::string>(&value)) return *literal;
    return platform::path_text(std::get<fs::path>(value));
}

// "[g:a:v]" read as a coordinate; nothing when the text is not bracketed or not valid.
std::optional<std::optional<Gav>> bracketed_gav(std::string_view text) {
    // The outer optional tells whether the brackets are there, the inner one whether the
    // coordinate parsed. Callers need both: a text without brackets goes on to their other rules,
    // a bad coordinate inside brackets does not.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    return parse_Gav(std::string(text.substr(1, text.size() - 2)));
}

bool is_trailing_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

std::string archive_text(archive* a) {
    // libarchive may have no message to give, and a std::string cannot be built from a null
    // pointer.
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// The manifest's lines, each with its end-of-line characters, up to the first that decides.
std::optional<std::string> main_class_of_manifest(std::string_view manifest) {
    while (!manifest.empty()) {
        const std::size_t end = manifest.find('\n');
        const std::size_t length = end == std::string_view::npos ? manifest.size() : end + 1;
        std::string_view line = manifest.substr(0, length);
        manifest.remove_prefix(length);
        // A line that is not UTF-8 ends the search with no result, even if a matching line
        // follows. Lines after the matching one are not looked at.
        if (!utf8::is_well_formed(line)) return std::nullopt;
        if (line.size() < kMainClassPrefix.size() || !line.starts_with(kMainClassPrefix)) continue;
        while (!line.empty() && is_trailing_space(line.back())) line.remove_suffix(1);
        // "Main-Class: a.B" with CR LF loses the two line-end characters, then the 12 of the
        // prefix, and leaves a.B. With no value, the trimming also takes the prefix's own space
        // and 11 characters remain; the min keeps remove_prefix inside the line, and the result is
        // an empty string rather than nothing.
        line.remove_prefix(std::min(line.size(), kMainClassPrefix.size()));
        return std::string(line);
    }
    return std::nullopt;
}

std::expected<std::string, ForgeError> join_class_path(const std::vector<fs::path>& entries,
                                                       char separator) {
    std::string out;
    for (const auto& entry : entries) {
        const std::string text = platform::path_text(entry);
        // Java cannot take the separator inside an entry in any quoting.
        if (text.find(separator) != std::string::npos)
            return std::unexpected(
                base_failure(internal_error("class-path entry holds the path separator", text)));
        if (!out.empty()) out += separator;
        out += text;
    }
    return out;
}

struct Captured {
    ProcessorStatus status;
    std::string out;
    std::string err;
};

// Runs the argument vector with no input and both output streams captured whole, and waits
// for its end. Only what the platform's spawn hands over reaches the child.
std::expected<Captured, ForgeError> run_captured(const std::vector<std::string>& argv,
                                                 const fs::path& java) {
    const std::string origin = fmt::format("spawn: {}", platform::path_text(java));
    auto out = platform::make_pipe();
    if (!out) return std::unexpected(base_failure(internal_error(out.error(), origin)));
    auto err = platform::make_pipe();
    if (!err) return std::unexpected(base_failure(internal_error(err.error(), origin)));
    platform::SpawnOptions options;
    options.stdin_ = platform::Stdio::null_device();
    options.stdout_ = platform::Stdio::from_descriptor(out->write.get());
    options.stderr_ = platform::Stdio::from_descriptor(err->write.get());
    auto child = platform::spawn_process(argv, options);
    // A pipe reaches its end only when every copy of its write end is closed. The parent drops its
    // own copies before reading, or the reads would never see the end.
    out->write.close();
    err->write.close();
    if (!child) return std::unexpected(base_failure(internal_error(child.error().reason, origin)));

    Captured captured;
    (void)platform::drain_pipes(out->read.get(), err->read.get(), captured.out, captured.err);
    // The wait comes after the draining: a child that filled a pipe nobody reads would block in
    // its write and never exit.
    auto code = child->wait();
    if (!code)
        return std::unexpected(base_failure(
            internal_error(code.error(), fmt::format("wait: {}", platform::path_text(java)))));
    captured.status = ProcessorStatus{*code, child->terminating_signal()};
    return captured;
}

std::expected<void, ForgeError> check_outputs(const InstallProcessor& processor,
                                              const ProcessorVariables& variables,
                                              const fs::path& libraries_dir) {
    // Both halves of an output are filled in like arguments: the key names the file, the value its
    // SHA-1. An entry is passed over when either half cannot be filled in or the digest does not
    // parse.
    for (const auto& [key, value] : processor.outputs) {
        auto file = substitute_processor_arg(key, variables, libraries_dir);
        auto digest = substitute_processor_arg(value, variables, libraries_dir);
        if (!file || !digest) continue;
        auto sha1 = parse_sha1_hex(*digest);
        if (!sha1) continue;
        auto matches = check_file(platform::path_from_text(*file), std::nullopt, sha1);
        // An error during the check is passed on as a base failure; a check that ran and found a
        // difference is reported as this processor's corrupted output.
        if (!matches) return std::unexpected(base_failure(std::move(matches).error()));
        if (!*matches)
            return std::unexpected(ForgeError{
                ForgeError::InstallerProcessorCorrupted{processor.jar, *file, sha1->bytes}});
    }
    return {};
}

std::expected<void, ForgeError> run_processor(const ProcessorPhase& phase,
                                              const InstallProcessor& processor,
                                              const ProcessorVariables& variables) {
    // Libraries are found by coordinate text, so the map's keys have to be spelled the way text()
    // spells them.
    auto jar = phase.libraries.find(processor.jar.text());
    if (jar == phase.libraries.end())
        return std::unexpected(ForgeError{ForgeError::InstallerProcessorNotFound{processor.jar}});
    auto main_class = read_jar_main_class(jar->second);
    if (!main_class) return std::unexpected(std::move(main_class).error());
    if (!*main_class)
        return std::unexpected(
            ForgeError{ForgeError::InstallerProcessorMainClassNotFound{processor.jar}});

    // The processor's own jar comes first, then its dependencies in listed order. Java searches
    // the class path in that order, so a class present in two jars comes from the earlier one.
    std::vector<fs::path> entries{jar->second};
    for (const auto& dependency : processor.classpath) {
        auto found = phase.libraries.find(dependency.text());
        if (found == phase.libraries.end())
            return std::unexpected(ForgeError{
                ForgeError::InstallerProcessDependencyNotFound{processor.jar, dependency}});
        entries.push_back(found->second);
    }
    auto class_path = join_class_path(entries, phase.classpath_separator);
    if (!class_path) return std::unexpected(std::move(class_path).error());

    std::optional<std::string> task;
    // The task name is copied for the event; both arguments still reach the process below.
    if (processor.args.size() >= 2 && processor.args[0] == "--task") task = processor.args[1];
    InstallEvent event{LoaderEvents::RunProcessor{processor.jar, std::move(task)}};
    // Jar, main class and class path are settled by now, so a processor that fails on one of them
    // is not reported as running.
    phase.handler.on_event(event);

    std::vector<std::string> argv{platform::path_text(phase.java), "-cp", std::move(*class_path),
                                  std::move(**main_class)};
    // An argument that cannot be filled in is passed unchanged: with no variable FOO, {FOO}
    // reaches the process as {FOO}.
    for (const auto& arg : processor.args)
        argv.push_back(substitute_processor_arg(arg, variables, phase.libraries_dir).value_or(arg));
    auto run = run_captured(argv, phase.java);
    if (!run) return std::unexpected(std::move(run).error());
    // An end by signal counts as a failure whatever the code says. The captured streams move into
    // the error.
    if (run->status.code != 0 || run->status.signal)
        return std::unexpected(ForgeError{ForgeError::InstallerProcessorFailed{
            processor.jar,
            ProcessorOutput{run->status, std::move(run->out), std::move(run->err)}}});

    if (phase.check_outputs) return check_outputs(processor, variables, phase.libraries_dir);
    return {};
}

}  // namespace

std::optional<std::string> substitute_processor_arg(std::string_view text,
                                                    const ProcessorVariables& variables,
                                                    const fs::path& libraries_dir) {
    // Brackets count only around the whole argument; x[a:b:1] goes through the loop below, which
    // copies brackets like other characters.
    if (auto gav = bracketed_gav(text)) {
        if (!*gav) return std::nullopt;
        return platform::path_text(libraries_dir / gav_repository_path(**gav));
    }
    enum class State { Copying, Quoted, Name };
    // out holds the finished text, buffer the quoted text or name being read. With DIR set to /g,
    // {DIR}/'{x}' gives /g/{x}: the name is looked up at its closing brace, and the braces between
    // the quotes are plain text.
    State state = State::Copying;
    bool escaped = false;
    std::string out;
    std::string buffer;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escaped character goes to whichever text is being built without being tested for a
        // meaning, inside quotes and names too: \{A\} gives {A}.
        if (escaped) {
            (state == State::Copying ? out : buffer) += c;
            escaped = false;
            continue;
        }
        if (c == '\\') {
            if (i + 1 == text.size()) return std::nullopt;
            escaped = true;
            continue;
        }
        switch (state) {
            case State::Copying:
                if (c == '\'' || c == '{') {
                    buffer.clear();
                    state = c == '\'' ? State::Quoted : State::Name;
                } else {
                    out += c;
                }
                break;
            case State::Quoted:
                if (c == '\'') {
                    out += buffer;
                    state = State::Copying;
                } else {
                    buffer += c;
                }
                break;
            case State::Name:
                if (c == '}') {
                    auto found = variables.find(buffer);
                    if (found == variables.end()) return std::nullopt;
                    // The value joins the finished text and is not scanned again, so braces,
                    // quotes and backslashes within it stay as they are.
                    out += variable_text(found->second, libraries_dir);
                    state = State::Copying;
                } else {
                    buffer += c;
                }
                break;
        }
    }
    return out;
}

std::expected<std::optional<std::string>, ForgeError> read_jar_main_class(const fs::path& jar) {
    auto fail = [&](std::string text) {
        return std::unexpected(
            base_failure(internal_error(std::move(text), platform::path_text(jar))));
    };
    Archive a(archive_read_new(), &archive_read_free);
    if (!a) return fail("out of memory");
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), platform::path_text(jar).c_str(), 8192) != ARCHIVE_OK)
        return fail(archive_text(a.get()));
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) return std::optional<std::string>{};
        // A warning still leaves a usable entry, so only the codes below ARCHIVE_WARN end the read
        // with an error.
        if (r < ARCHIVE_WARN) return fail(archive_text(a.get()));
        const char* name = archive_entry_pathname(entry);
        // The name has to match exactly, letter case included. The data of other entries need not
        // be read, as the next header call skips it.
        if (name == nullptr || std::string_view(name) != "META-INF/MANIFEST.MF") continue;
        std::string manifest;
        char buffer[8192];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n == 0) break;
            // A manifest that cannot be read names no main class.
            if (n < 0) return std::optional<std::string>{};
            // The size of manifest never passes the limit, so the subtraction cannot wrap. With
            // room for 10 more bytes, a block of 10 is taken and one of 11 is refused before it is
            // appended.
            if (static_cast<std::uint64_t>(n) > platform::kDefaultBodyLimit - manifest.size())
                return std::unexpected(base_failure(
                    internal_error(fmt::format("the entry exceeds the limit of {} bytes",
                                               platform::kDefaultBodyLimit),
                                   fmt::format("entry: META-INF/MANIFEST.MF, from: {}",
                                               platform::path_text(jar)))));
            manifest.append(buffer, static_cast<std::size_t>(n));
        }
        // The first manifest entry decides; the archive is not searched for another.
        return main_class_of_manifest(manifest);
    }
}

std::expected<ProcessorVariables, ForgeError> build_processor_variables(
    const ProcessorPhase& phase) {
    ProcessorVariables variables;
    for (const auto& [name, entry] : phase.data) {
        std::string_view value = entry.client;
        // The forms are tried in this order: [a:b:1] is kept as a coordinate, 'abc' becomes the
        // literal abc, and anything else, such as /data/x.bin, names an installer file that is
        // extracted to data/x.bin below installer_dir.
        if (auto gav = bracketed_gav(value)) {
            // An invalid coordinate defines nothing, and an argument naming it stays as written.
            if (*gav) variables.insert_or_assign(name, std::move(**gav));
            continue;
        }
        // The size test keeps a lone quote mark from counting as both ends of a literal.
        if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
            variables.insert_or_assign(name, std::string(value.substr(1, value.size() - 2)));
            continue;
        }
        if (value.starts_with('/')) value.remove_prefix(1);
        // The check has to come before the join: operator/ with an absolute right side discards
        // the left one, and the file would no longer lie below installer_dir.
        if (auto safe = check_relative_path_str(value); !safe)
            return std::unexpected(base_failure(std::move(safe).error()));
        fs::path file = phase.installer_dir / platform::path_from_text(value);
        // Extraction happens while the table is built, so a failure here ends the phase before the
        // first processor starts.
        if (auto extracted = extract_installer_entry(phase.installer, value, file); !extracted)
            return std::unexpected(std::move(extracted).error());
        variables.insert_or_assign(name, std::move(file));
    }
    // The type is spelled out because a bare literal converts to std::string and to a path alike,
    // and the variant could not choose between them.
    variables.insert_or_assign("SIDE", std::string("client"));
    variables.insert_or_assign("MINECRAFT_JAR", phase.client_jar);
    variables.insert_or_assign("MINECRAFT_VERSION", phase.game_version);
    variables.insert_or_assign("INSTALLER", phase.installer.path());
    variables.insert_or_assign("LIBRARY_DIR", phase.libraries_dir);
    return variables;
}

std::expected<void, ForgeError> run_processor_phase(const ProcessorPhase& phase) {
    auto variables = build_processor_variables(phase);
    if (!variables) return std::unexpected(std::move(variables).error());
    for (const auto& processor : phase.processors) {
        // A processor without a list of sides runs. One whose list lacks the client, an empty list
        // included, is skipped without an event.
        if (processor.sides && std::find(processor.sides->begin(), processor.sides->end(),
                                         InstallSide::Client) == processor.sides->end())
            continue;
        if (auto ran = run_processor(phase, processor, *variables); !ran) return ran;
    }
    return {};
}

}  // namespace mossbell
