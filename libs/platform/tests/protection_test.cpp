#include "platform/protection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::ScopedEnv;
using test_kit::TempDir;
using test_kit::write_file;
using ::testing::HasSubstr;

constexpr std::string_view marker = "vexora-protected:v1:";

mode_t permissions(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The key check as a text result, so that it sits in one table with protect and unprotect.
std::expected<std::string, std::string> ensured() {
    auto result = ensure_protection_key();
    if (!result) {
        return std::unexpected(result.error());
    }
    return std::string();
}

class Protection : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("HOME", (temp_.path() / "home").string());
        // Not created here: the first key must create the base folder as well.
        env_.set("XDG_CONFIG_HOME", config().string());
    }
    fs::path config() const { return temp_.path() / "config"; }
    fs::path folder() const { return config() / "VexoraLauncher"; }
    fs::path key_file() const { return folder() / "protection.key"; }

    std::string protect_ok(std::string_view clear) {
        auto stored = protect(clear);
        EXPECT_TRUE(stored) << stored.error();
        return stored.value_or("");
    }

    TempDir temp_;
    ScopedEnv env_;
};

TEST_F(Protection, RoundTripsAsMarkedStandardBase64) {
    const std::string texts[] = {
        "",
        "ghp_16C7e42F292c6912E7710c838347Ae178B4a",
        "jeton de connexion \xC3\xBC \xF0\x9F\x94\x91",
        std::string("with\0nul", 8),
        std::string(10000, 'x'),
    };
    for (const auto& clear : texts) {
        const std::string stored = protect_ok(clear);
        ASSERT_TRUE(is_protected(stored)) << stored;
        const std::string_view payload = std::string_view(stored).substr(marker.size());
        EXPECT_EQ(payload.size() % 4, 0u);
        EXPECT_EQ(payload.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string_view::npos);
        if (clear.size() >= 4) {
            EXPECT_EQ(stored.find(clear), std::string::npos);
        }
        const auto back = unprotect(stored);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, clear);
    }
}

TEST_F(Protection, EachProtectionUsesAFreshNonce) {
    const std::string first = protect_ok("curseforge-key");
    const std::string second = protect_ok("curseforge-key");
    EXPECT_NE(first, second);
    EXPECT_EQ(unprotect(first), "curseforge-key");
    EXPECT_EQ(unprotect(second), "curseforge-key");
}

TEST_F(Protection, MarkedTextIsNeverProtectedTwice) {
    const std::string stored = protect_ok("token");
    EXPECT_EQ(protect(stored), stored);
    // Marked but not decryptable still counts as protected: wrapping it would hide the damage.
    const std::string damaged = std::string(marker) + "not base64";
    EXPECT_EQ(protect(damaged), damaged);
    EXPECT_EQ(unprotect(stored), "token");
}

TEST_F(Protection, ClearTextPassesUnprotectUnchangedWithoutAKey) {
    for (const std::string clear :
         {"", "ghp_plain_token_from_an_earlier_version", "vexora-protected:v1",
          "Vexora-protected:v1:AAAA", "vexora-protected:v2:AAAA", " vexora-protected:v1:AAAA"}) {
        EXPECT_FALSE(is_protected(clear)) << clear;
        EXPECT_EQ(unprotect(clear), clear);
    }
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(Protection, DamagedValuesAreErrors) {
    // 13 bytes make 41 sealed bytes: the base64 ends in one '=' with two unused bits before it.
    const std::string stored = protect_ok("refresh-token");
    ASSERT_TRUE(stored.ends_with("=") && !stored.ends_with("=="));
    const std::size_t start = marker.size();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto flip = [&](std::size_t at) {
        std::string changed = stored;
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        return changed;
    };
    struct Case {
        const char* name;
        std::string value;
    };
    const std::size_t last = stored.size() - 2;  // the character before the padding
    const Case cases[] = {
        {"nonce changed", flip(start + 1)},
        {"cipher text changed", flip(start + 20)},
        {"tag changed", flip(last - 3)},
        // Same bytes to a lenient decoder; only the canonical form is ours.
        {"unused bits set",
         stored.substr(0, last) + alphabet[alphabet.find(stored[last]) | 1] + "="},
        {"last group dropped", stored.substr(0, stored.size() - 4)},
        {"one character dropped", stored.substr(0, stored.size() - 1)},
        {"padding dropped", stored.substr(0, stored.size() - 1) + "A"},
        {"trailing newline", stored + "\n"},
        {"inner space", stored.substr(0, start + 8) + " " + stored.substr(start + 9)},
        {"not base64", stored.substr(0, start + 4) + "*" + stored.substr(start + 5)},
        {"marker only", std::string(marker)},
        {"shorter than nonce and tag", std::string(marker) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
    };
    for (const auto& damaged : cases) {
        ASSERT_NE(damaged.value, stored) << damaged.name;
        const auto result = unprotect(damaged.value);
        ASSERT_FALSE(result) << damaged.name;
        EXPECT_THAT(result.error(), HasSubstr("protected value")) << damaged.name;
    }
    EXPECT_EQ(unprotect(stored), "refresh-token");
}

TEST_F(Protection, ValueMadeUnderAnotherKeyIsAnError) {
    const std::string stored = protect_ok("ms-refresh-token");
    const std::string old_key = contents(key_file());
    fs::remove(key_file());

    const auto missing = unprotect(stored);
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error(), HasSubstr(key_file().string()));
    EXPECT_THAT(missing.error(), HasSubstr("missing"));
    EXPECT_FALSE(fs::exists(key_file())) << "reading must not make a key";

    ASSERT_TRUE(ensure_protection_key());
    ASSERT_NE(contents(key_file()), old_key);
    const auto other = unprotect(stored);
    ASSERT_FALSE(other);
    EXPECT_THAT(other.error(), HasSubstr(key_file().string()));
    EXPECT_THAT(other.error(), HasSubstr("another key"));
}

TEST_F(Protection, KeyFileIsPrivateAndKept) {
    ASSERT_TRUE(ensure_protection_key());
    EXPECT_EQ(permissions(config()), 0700u);
    EXPECT_EQ(permissions(folder()), 0700u);
    EXPECT_EQ(permissions(key_file()), 0600u);
    const std::string key = contents(key_file());
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(entries(folder()), std::vector<std::string>{"protection.key"});

    const std::string stored = protect_ok("token");
    ASSERT_TRUE(ensure_protection_key());
    EXPECT_EQ(contents(key_file()), key);
    EXPECT_EQ(unprotect(stored), "token");
}

TEST_F(Protection, UnsafeKeyFileIsRefusedNotReplaced) {
    const std::string good_key(32, 'k');
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* reason;
    };
    auto key_of_size = [](std::size_t size) {
        return [size](const fs::path& file) {
            write_file(file, std::string(size, 'k'));
            ::chmod(file.c_str(), 0600);
        };
    };
    // Open to others and owned by someone else: the test can hand the key over only as root.
    auto foreign_key_with_mode = [&](mode_t mode) {
        return [&good_key, mode](const fs::path& file) {
            write_file(file, good_key);
            ::chmod(file.c_str(), mode);
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        };
    };
    std::vector<Case> cases = {
        {"too short", key_of_size(31), "31 bytes"},
        {"too long", key_of_size(33), "33 bytes"},
        {"empty", key_of_size(0), "0 bytes"},
        {"folder", [](const fs::path& file) { fs::create_directory(file); }, "not a regular file"},
        // A FIFO must be refused without blocking the open.
        {"fifo", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); }, "not a regular file"},
        {"symbolic link",
         [&](const fs::path& file) {
             const fs::path real = file.parent_path() / "real.key";
             write_file(real, good_key);
             ::chmod(real.c_str(), 0600);
             fs::create_symlink(real, file);
         },
         "symbolic link"},
    };
    if (::geteuid() == 0) {
        cases.push_back({"another owner's, readable by others", foreign_key_with_mode(0644),
                         "has mode 0644, broader than 0600; refusing to use it"});
        cases.push_back({"another owner's, readable by group", foreign_key_with_mode(0640),
                         "has mode 0640, broader than 0600; refusing to use it"});
    }
    for (const auto& unsafe : cases) {
        fs::remove_all(folder());
        fs::create_directories(folder());
        unsafe.plant(key_file());
        const auto before = fs::symlink_status(key_file());
        struct stat owner_before {};
        ::lstat(key_file().c_str(), &owner_before);
        const std::string content = fs::is_regular_file(before) ? contents(key_file()) : "";

        for (const auto& result :
             {ensured(), protect("token"), unprotect(std::string(marker) + std::string(56, 'A'))}) {
            ASSERT_FALSE(result) << unsafe.name;
            EXPECT_THAT(result.error(), HasSubstr(key_file().string())) << unsafe.name;
            EXPECT_THAT(result.error(), HasSubstr(unsafe.reason)) << unsafe.name;
        }
        const auto after = fs::symlink_status(key_file());
        EXPECT_EQ(after.type(), before.type()) << unsafe.name;
        EXPECT_EQ(after.permissions(), before.permissions()) << unsafe.name;
        struct stat owner_after {};
        ::lstat(key_file().c_str(), &owner_after);
        EXPECT_EQ(owner_after.st_uid, owner_before.st_uid) << unsafe.name;
        if (fs::is_regular_file(after)) {
            EXPECT_EQ(contents(key_file()), content) << unsafe.name;
        }
    }
}

TEST_F(Protection, WideModeOfTheUsersOwnKeyIsNarrowedAndTheKeyUsed) {
    const std::string stored = protect_ok("ghp_token");
    const std::string key = contents(key_file());
    // Each entry point reads the key, so each must narrow it rather than refuse.
    const std::pair<const char*, std::function<std::expected<std::string, std::string>()>> uses[] =
        {
            {"ensure", ensured},
            {"protect", [] { return protect("other"); }},
            {"unprotect", [&] { return unprotect(stored); }},
        };
    for (const mode_t mode : {0644, 0640, 0604, 0700, 0666, 0777, 02600}) {
        for (const auto& [use, call] : uses) {
            ASSERT_EQ(::chmod(key_file().c_str(), mode), 0);
            const auto result = call();
            ASSERT_TRUE(result) << use << " with mode " << std::oct << mode << ": "
                                << result.error();
            EXPECT_EQ(permissions(key_file()), 0600u) << use << " with mode " << std::oct << mode;
            EXPECT_EQ(contents(key_file()), key) << use << " with mode " << std::oct << mode;
        }
    }
    EXPECT_EQ(unprotect(stored), "ghp_token");
    // A narrower mode than 0600 is the user's choice and is left alone.
    ASSERT_EQ(::chmod(key_file().c_str(), 0400), 0);
    EXPECT_EQ(unprotect(stored), "ghp_token");
    EXPECT_EQ(permissions(key_file()), 0400u);
}

// Runs `body` in a child process in which link() and linkat() fail with `error`, as on a file
// system without hard links; the child's result is its exit status, its complaints on stderr.
void without_hard_links(int error, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<sock_filter> filter = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_link
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 2, 0),
#else
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 2, 0),
#endif
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K,
                     SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
        };
        const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
            std::perror("installing the seccomp filter");
            ::_exit(2);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "with link() failing as " << ::strerrordesc_np(error);
}

TEST_F(Protection, KeyIsCreatedInPlaceWhereHardLinksAreRefused) {
    for (const int error : {EPERM, ENOTSUP}) {
        fs::remove_all(config());
        without_hard_links(error, [&] {
            if (::link("/nonexistent-a", "/nonexistent-b") == 0 || errno != error) {
                std::fprintf(stderr, "the filter does not refuse link()\n");
                return false;
            }
            auto first = ensure_protection_key();
            auto stored = protect("glpat-token");
            auto again = ensure_protection_key();
            if (!first || !stored || !again) {
                std::fprintf(stderr, "%s\n",
                             !first    ? first.error().c_str()
                             : !stored ? stored.error().c_str()
                                       : again.error().c_str());
                return false;
            }
            return unprotect(*stored) == "glpat-token";
        });
        ASSERT_TRUE(fs::exists(key_file()));
        EXPECT_EQ(permissions(key_file()), 0600u);
        EXPECT_EQ(contents(key_file()).size(), 32u);
        // No temporary is left beside it.
        EXPECT_EQ(entries(folder()), std::vector<std::string>{"protection.key"});
    }
    // Any other failure of link() is still an error, and nothing is left behind.
    fs::remove_all(config());
    without_hard_links(EIO, [] {
        auto refused = ensure_protection_key();
        return !refused && refused.error().find("cannot be made") != std::string::npos;
    });
    EXPECT_EQ(entries(folder()), std::vector<std::string>{});
}

TEST_F(Protection, UnknownConfigFolderIsAnError) {
    env_.unset("XDG_CONFIG_HOME");
    env_.unset("HOME");
    const auto marked = std::string(marker) + std::string(56, 'A');
    for (const auto& result : {ensured(), protect("token"), unprotect(marked)}) {
        ASSERT_FALSE(result);
        EXPECT_THAT(result.error(), HasSubstr("config folder"));
    }
    EXPECT_EQ(unprotect("clear token"), "clear token");
}

TEST_F(Protection, ConcurrentFirstUseAgreesOnOneKey) {
    constexpr int rounds = 20;
    constexpr int threads = 8;
    for (int round = 0; round < rounds; ++round) {
        fs::remove_all(config());
        std::latch start(threads);
        std::vector<std::string> errors(threads);
        std::vector<std::string> stored(threads);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&, i] {
                start.arrive_and_wait();
                if (auto ensured = ensure_protection_key(); !ensured) {
                    errors[i] = ensured.error();
                    return;
                }
                auto value = protect("token-" + std::to_string(i));
                value ? void(stored[i] = *value) : void(errors[i] = value.error());
            });
        }
        for (auto& worker : workers) {
            worker.join();
        }
        for (int i = 0; i < threads; ++i) {
            ASSERT_EQ(errors[i], "") << "round " << round << " thread " << i;
            EXPECT_EQ(unprotect(stored[i]), "token-" + std::to_string(i))
                << "round " << round << " thread " << i;
        }
        EXPECT_EQ(entries(folder()), std::vector<std::string>{"protection.key"})
            << "round " << round;
    }
}

}  // namespace
}  // namespace platform
