#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Where one of a child's standard streams goes.
struct Stdio {
    enum class Kind { inherit, null_device, append, truncate, descriptor };
    Kind kind = Kind::inherit;
    // The file for append/truncate, created when missing. For standard input, the file is
    // opened for reading and the kind only says that a file is used.
    std::filesystem::path path;
    int fd = -1;  // for descriptor: an open descriptor of the caller, such as a pipe's end

    static Stdio inherit() { return {}; }
    static Stdio null_device() { return {Kind::null_device, {}}; }
    static Stdio append_to(std::filesystem::path file) { return {Kind::append, std::move(file)}; }
    static Stdio truncate_to(std::filesystem::path file) {
        return {Kind::truncate, std::move(file)};
    }
    static Stdio from_descriptor(int fd) { return {Kind::descriptor, {}, fd}; }
};

struct SpawnOptions {
    std::optional<std::filesystem::path> cwd;
    // Added to or overriding the launcher's environment. The program itself is still looked
    // up on the launcher's PATH.
    std::vector<std::pair<std::string, std::string>> env_set;
    // Inherited variables whose names begin with any of these (compared case-sensitively) are
    // left out. A name that env_set gives is still set: it is the caller's own choice.
    std::vector<std::string> env_drop_prefixes;
    Stdio stdin_;
    Stdio stdout_;
    Stdio stderr_;
    // The child leads a process group of its own, so that killing the group also ends what
    // the child started.
    bool own_process_group = false;
};

// A started process. Move-only; it never blocks in its destructor: a child that was neither
// waited for nor killed is handed to detach(), which reaps it in the background.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    pid_t pid() const { return pid_; }

    // Blocks until the child ends: its exit code, or 128 + the signal that ended it.
    std::expected<int, std::string> wait();
    // The exit code when the child has ended, nullopt while it runs.
    std::optional<int> try_wait();
    // The signal that ended the child, once wait() or try_wait() saw the end; nullopt while it
    // runs, when it exited by itself, or when its end was never seen here.
    std::optional<int> terminating_signal() const { return signal_; }
    // Ends the child with SIGKILL and reaps it.
    void kill();
    // Ends the process group the child leads (SpawnOptions::own_process_group), and so what the
    // child started, with SIGKILL, then kill()s the child.
    void kill_group();
    // Gives up ownership; the child keeps running and is reaped when it ends.
    void detach();

private:
    pid_t pid_ = -1;  // -1 once moved from or detached
    std::optional<int> exit_code_;
    std::optional<int> signal_;
};

// Starts argv[0] (looked up on PATH unless it holds a '/') with the given arguments, without a
// shell. Descriptors beyond the standard three are not passed on, and signals start at their
// defaults. The error text names the program and the system's reason.
std::expected<Child, std::string> spawn(const std::vector<std::string>& argv,
                                        const SpawnOptions& options = {});

// Why a start failed, for callers that word the failure themselves.
struct SpawnFailure {
    std::string text;    // what spawn() answers: the program, the folder and the reason
    std::string reason;  // the system's reason alone, e.g. "No such file or directory"
};

// spawn() with the failure in both forms.
std::expected<Child, SpawnFailure> spawn_process(const std::vector<std::string>& argv,
                                                 const SpawnOptions& options = {});

}  // namespace platform
