/*
 * Maps what uname reports to the metadata's keys. format_arch settles the machine name first, and
 * linux_identity derives the Java platform from that result, not from the raw text.
 */
#include "platform/host.hpp"

#include <sys/utsname.h>

namespace platform {

std::string format_arch(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64") return "x86_64";
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686" ||
        machine == "x86")
        return "x86";
    if (machine == "aarch64" || machine == "arm64") return "arm64";
    return std::string(machine);
}

HostIdentity linux_identity(std::string_view machine, std::string_view release) {
    HostIdentity id;
    id.os_name = "linux";
    id.arch = format_arch(machine);
    id.os_version = std::string(release);
    id.natives_key = "linux";
    if (id.arch == "x86_64") {
        id.java_platform = "linux";
    } else if (id.arch == "x86") {
        id.java_platform = "linux-i386";
    } else {
        // "aarch64" has become "arm64" by now, which gives "linux-arm64".
        id.java_platform = "linux-" + id.arch;
    }
    id.classpath_separator = ':';
    return id;
}

HostIdentity host_identity() {
    struct utsname names {};
    // A failed uname is not reported: the identity is still Linux, with empty arch and version and
    // the Java platform "linux-".
    if (::uname(&names) != 0) return linux_identity("", "");
    return linux_identity(names.machine, names.release);
}

}  // namespace platform
