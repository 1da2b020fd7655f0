#include "test_kit/peak_memory.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

namespace test_kit {
namespace {

// A "Vm...:" line of /proc/self/status, in bytes.
std::uint64_t status_bytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::stoull(line.substr(key.size())) * 1024;
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

}  // namespace

std::uint64_t resident_peak_of(const std::function<void()>& work) {
    {
        // 5: the high-water mark starts again from the current resident size.
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        if (!reset) throw std::runtime_error("cannot reset the peak resident size");
    }
    const std::uint64_t before = status_bytes("VmRSS:");
    work();
    const std::uint64_t peak = status_bytes("VmHWM:");
    return peak > before ? peak - before : 0;
}

}  // namespace test_kit
