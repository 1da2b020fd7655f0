#pragma once
// Who the running machine is in the words of the game's version metadata: what its rules
// compare, which natives and Java runtime builds fit, how a class path is joined.

#include <string>
#include <string_view>

namespace platform {

struct HostIdentity {
    std::string os_name;        // compared exactly with a rule's `os.name`: "linux", "windows"
    std::string arch;           // compared exactly with a rule's `os.arch`
    std::string os_version;     // searched by a rule's `os.version` pattern
    std::string natives_key;    // the key of a library's `natives` map
    std::string java_platform;  // the platform key of the Java runtime index
    char classpath_separator = ':';
    friend bool operator==(const HostIdentity&, const HostIdentity&) = default;
};

// The format's name of a machine as uname(2) reports it:
//   x86_64, amd64       -> "x86_64"
//   i386, i486, i586, i686, x86 -> "x86"  (the name the game's rules give 32-bit x86)
//   aarch64, arm64      -> "arm64"
//   anything else       -> the machine text unchanged
std::string format_arch(std::string_view machine);

// This Linux build's identity for a machine and kernel release: OS name and natives key
// "linux", Java runtime platform "linux" on x86_64, "linux-i386" on 32-bit x86 and
// "linux-<arch>" elsewhere (a key the runtime index lacks, so no foreign build is chosen),
// class-path separator ':'.
HostIdentity linux_identity(std::string_view machine, std::string_view release);

// The running machine's identity, asked of uname(2) on every call.
HostIdentity host_identity();

}  // namespace platform
