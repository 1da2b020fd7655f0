/*
 * Fills in the default installer settings, matches version ids against exempt entries and gives
 * each event its fixed number.
 */
#include "mossbell/moj/installer.hpp"

namespace mossbell {

std::expected<ExemptEntry, std::string> ExemptEntry::pattern(std::string source) {
    auto regex = Regex::compile(std::move(source));
    if (!regex) return std::unexpected(std::move(regex.error()));
    return ExemptEntry{Pattern{std::move(*regex)}};
}

bool ExemptEntry::matches(std::string_view id) const {
    if (std::holds_alternative<All>(value)) return true;
    // Exact compares the whole id, so "1.20" does not match "1.20.1", whereas a pattern may match
    // any part of it.
    if (const auto* exact = std::get_if<Exact>(&value)) return exact->id == id;
    return std::get<Pattern>(value).regex.search(id);
}

MojangInstaller new_base_installer(std::string version) {
    MojangInstaller out;
    BaseInstaller& b = out.base;
    b.launcher_name = "VexoraLauncher";
    b.launcher_version = "0.9.2";
    b.jvm_policy = JvmPolicy{JvmPolicy::MojangThenSystem{}};
    b.endpoints = platform::default_endpoints();
    b.host = platform::host_identity();
    out.version = MojangVersion{MojangVersion::Name{std::move(version)}};
    return out;
}

// The number belongs to the event type and not to its place in the variant: DownloadResources has
// index 15 but answers 28. An alternative without a static number does not compile.
std::uint8_t InstallEvent::discriminant() const {
    return std::visit([](const auto& e) { return std::decay_t<decltype(e)>::number; }, value);
}

}  // namespace mossbell
