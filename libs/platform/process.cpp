#include "platform/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>

#include "platform/path_text.hpp"

extern char** environ;

namespace platform {
namespace {

std::string describe(int error) { return std::generic_category().message(error); }

int decode_status(int status) {
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

std::optional<int> signal_of(int status) {
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status);
    }
    return std::nullopt;
}

// RAII for the two spawn attribute objects, so every early return destroys them.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
};

int add_stdio(posix_spawn_file_actions_t& actions, int target_fd, const Stdio& stdio) {
    const bool input = target_fd == STDIN_FILENO;
    switch (stdio.kind) {
        case Stdio::Kind::inherit:
            return 0;
        case Stdio::Kind::null_device:
            return posix_spawn_file_actions_addopen(&actions, target_fd, "/dev/null",
                                                    input ? O_RDONLY : O_WRONLY, 0);
        case Stdio::Kind::append:
        case Stdio::Kind::truncate: {
            int flags = O_RDONLY;
            if (!input) {
                flags =
                    O_WRONLY | O_CREAT | (stdio.kind == Stdio::Kind::append ? O_APPEND : O_TRUNC);
            }
            return posix_spawn_file_actions_addopen(&actions, target_fd, stdio.path.c_str(), flags,
                                                    0644);
        }
        case Stdio::Kind::descriptor:
            return posix_spawn_file_actions_adddup2(&actions, stdio.fd, target_fd);
    }
    return EINVAL;
}

bool dropped(std::string_view name, const std::vector<std::string>& prefixes) {
    for (const auto& prefix : prefixes) {
        if (name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// The launcher's environment without the dropped names, with the overrides applied; the last
// override of a name wins.
std::vector<std::string> child_environment(const SpawnOptions& options) {
    std::set<std::string, std::less<>> overridden;
    for (const auto& [name, value] : options.env_set) {
        overridden.insert(name);
    }
    std::vector<std::string> result;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        if (!overridden.contains(name) && !dropped(name, options.env_drop_prefixes)) {
            result.emplace_back(text);
        }
    }
    for (auto it = options.env_set.rbegin(); it != options.env_set.rend(); ++it) {
        if (overridden.erase(it->first) == 1) {
            result.push_back(it->first + "=" + it->second);
        }
    }
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (auto& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      exit_code_(std::exchange(other.exit_code_, {})),
      signal_(std::exchange(other.signal_, {})) {}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        detach();
        pid_ = std::exchange(other.pid_, -1);
        exit_code_ = std::exchange(other.exit_code_, {});
        signal_ = std::exchange(other.signal_, {});
    }
    return *this;
}

Child::~Child() { detach(); }

std::expected<int, std::string> Child::wait() {
    if (exit_code_) {
        return *exit_code_;
    }
    if (pid_ < 0) {
        return std::unexpected(std::string("waiting for a process: it is no longer owned here"));
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::unexpected("waiting for process " + std::to_string(pid_) + ": " +
                                   describe(errno));
        }
    }
    exit_code_ = decode_status(status);
    signal_ = signal_of(status);
    return *exit_code_;
}

std::optional<int> Child::try_wait() {
    if (exit_code_ || pid_ < 0) {
        return exit_code_;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid_, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == pid_) {
        exit_code_ = decode_status(status);
        signal_ = signal_of(status);
    }
    return exit_code_;
}

void Child::kill() {
    if (exit_code_ || pid_ < 0) {
        return;
    }
    ::kill(pid_, SIGKILL);
    (void)wait();
}

void Child::kill_group() {
    if (pid_ > 0) ::kill(-pid_, SIGKILL);
    kill();
}

void Child::detach() {
    const pid_t pid = std::exchange(pid_, -1);
    if (pid < 0 || exit_code_) {
        return;
    }
    // A thread per detached child is cheap next to a child process, and leaves the
    // launcher's SIGCHLD handling alone.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the child still runs, and stays a zombie once it ends.
    }
}

std::expected<Child, SpawnFailure> spawn_process(const std::vector<std::string>& argv,
                                                 const SpawnOptions& options) {
    if (argv.empty() || argv.front().empty()) {
        return std::unexpected(
            SpawnFailure{"cannot start a process: no program given", "no program given"});
    }
    const std::string& program = argv.front();
    const auto failure = [&](int error) {
        std::string text = "cannot start '" + program + "'";
        if (options.cwd) {
            text += " in '" + path_text(*options.cwd) + "'";
        }
        std::string reason = describe(error);
        return std::unexpected(SpawnFailure{text + ": " + reason, std::move(reason)});
    };

    SpawnSetup setup;
    int error = add_stdio(setup.actions, STDIN_FILENO, options.stdin_);
    if (error == 0) error = add_stdio(setup.actions, STDOUT_FILENO, options.stdout_);
    if (error == 0) error = add_stdio(setup.actions, STDERR_FILENO, options.stderr_);
    if (error == 0 && options.cwd) {
        error = posix_spawn_file_actions_addchdir_np(&setup.actions, options.cwd->c_str());
    }
    // Sockets and files the launcher's libraries opened without O_CLOEXEC stay ours.
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    // An ignored SIGPIPE or a blocked signal in the launcher must not leak into the game.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&setup.attributes, &all);
    if (error == 0) error = posix_spawnattr_setsigmask(&setup.attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.own_process_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        if (error == 0) error = posix_spawnattr_setpgroup(&setup.attributes, 0);
    }
    if (error == 0) error = posix_spawnattr_setflags(&setup.attributes, flags);
    if (error != 0) {
        return failure(error);
    }

    std::vector<std::string> arguments = argv;
    std::vector<char*> arg_pointers = pointers(arguments);
    std::vector<std::string> environment;
    std::vector<char*> env_pointers;
    char** envp = environ;
    if (!options.env_set.empty() || !options.env_drop_prefixes.empty()) {
        environment = child_environment(options);
        env_pointers = pointers(environment);
        envp = env_pointers.data();
    }

    pid_t pid = -1;
    const bool search = program.find('/') == std::string::npos;
    error = search ? posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                  arg_pointers.data(), envp)
                   : posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                 arg_pointers.data(), envp);
    if (error != 0) {
        return failure(error);
    }
    return Child(pid);
}

std::expected<Child, std::string> spawn(const std::vector<std::string>& argv,
                                        const SpawnOptions& options) {
    auto child = spawn_process(argv, options);
    if (!child) {
        return std::unexpected(std::move(child.error().text));
    }
    return std::move(*child);
}

}  // namespace platform
