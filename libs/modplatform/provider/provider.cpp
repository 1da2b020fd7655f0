#include "modplatform/provider/provider.hpp"

#include <utility>

namespace modplatform {

namespace {

constexpr std::string_view kModrinth = "modrinth";
constexpr std::string_view kCurseforge = "curseforge";

}  // namespace

Provider provider_of_source(std::string_view source) {
    return source == kCurseforge ? Provider::Curseforge : Provider::Modrinth;
}

std::optional<Provider> provider_named(std::string_view text) {
    if (text == kCurseforge) return Provider::Curseforge;
    if (text == kModrinth) return Provider::Modrinth;
    return std::nullopt;
}

std::string_view provider_name(Provider provider) {
    return provider == Provider::Curseforge ? kCurseforge : kModrinth;
}

RequestedSource requested_source(std::string text) {
    const Provider provider = provider_of_source(text);
    return RequestedSource{provider, std::move(text)};
}

}  // namespace modplatform
