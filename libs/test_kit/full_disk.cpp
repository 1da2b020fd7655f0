/*
 * Runs two callbacks in a forked child whose folder refuses further writes, and brings the result
 * back through a pipe. The child tries a small tmpfs in its own mount namespace and falls back to
 * a file size limit of zero. Its answer is one text: the expected error message, a newline, then
 * the output of `work`. The parent reads to the end, reaps the child and splits at the first
 * newline.
 */
#include "test_kit/full_disk.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>

namespace test_kit {
namespace {

bool write_text(const char* file, std::string_view text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of the child's own, entered as root or through a user namespace.
bool own_mounts() {
    // Read before unshare: in a new user namespace without a mapping getuid no longer gives the
    // outer id.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        const std::string uids = "0 " + std::to_string(uid) + " 1";
        const std::string gids = "0 " + std::to_string(gid) + " 1";
        // An unprivileged process may write gid_map only after setgroups is denied. "0 1000 1"
        // maps root inside to id 1000 outside, for one id.
        if (!write_text("/proc/self/setgroups", "deny") ||
            !write_text("/proc/self/uid_map", uids) || !write_text("/proc/self/gid_map", gids))
            return false;
    }
    // Private, so that later mounts do not spread to the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system of `folder` with one file until a write no longer fits.
void fill(const std::filesystem::path& folder) {
    const std::string filler = (folder / ".filler").string();
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(4096, '\0');
    for (std::size_t size = block.size(); size > 0;) {
        // A refused write halves the size, from 4096 down to 1 and then 0, so the last odd bytes
        // are used up too.
        if (::write(fd, block.data(), size) < 0) size /= 2;
    }
    ::close(fd);
}

std::string in_child(const std::filesystem::path& folder, const std::function<void()>& prepare,
                     const std::function<std::string()>& work) {
    std::string refusal;
    if (own_mounts() &&
        ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0) {
        prepare();
        fill(folder);
        refusal = std::strerror(ENOSPC);
    } else {
        // `prepare` must write its files before the limit drops to zero. SIGXFSZ is ignored
        // because it would kill the child, where the write should fail with EFBIG.
        prepare();
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return "\nno file size limit";
        refusal = std::strerror(EFBIG);
    }
    return refusal + "\n" + work();
}

}  // namespace

std::expected<FullDiskRun, std::string> run_on_full_disk(const std::filesystem::path& folder,
                                                         const std::function<void()>& prepare,
                                                         const std::function<std::string()>& work) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected("create " + folder.string() + ": " + ec.message());
    int out[2];
    // Close-on-exec keeps programs started by `work` from holding the write end, which would delay
    // the parent's end of input.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::unexpected(std::string(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0) return std::unexpected(std::string(std::strerror(errno)));
    if (child == 0) {
        ::close(out[0]);
        std::string text;
        try {
            text = in_child(folder, prepare, work);
        } catch (const std::exception& e) {
            // The leading newline leaves the refusal empty and puts the message into the output.
            text = std::string("\nthrown: ") + e.what();
        }
        for (std::string_view rest = text; !rest.empty();) {
            const ssize_t n = ::write(out[1], rest.data(), rest.size());
            if (n <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ::_exit(0);
    }
    ::close(out[1]);
    // Drained before waitpid: a child with more text than the pipe holds would block in write and
    // never end.
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::unexpected("the child ended with status " + std::to_string(status) + ": " +
                               got);
    const std::size_t line = got.find('\n');
    if (line == std::string::npos) return std::unexpected("no answer from the child: " + got);
    return FullDiskRun{got.substr(line + 1), got.substr(0, line)};
}

}  // namespace test_kit
