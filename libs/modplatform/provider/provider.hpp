#pragma once
// Which mod platform a piece of work talks to. A request's source text is read into a Provider
// once, where the request arrives; everything below works on the value.

#include <optional>
#include <string>
#include <string_view>

namespace modplatform {

enum class Provider { Modrinth, Curseforge };

// A request's source: exactly "curseforge" (letter case significant) selects CurseForge, every
// other text (the empty one included) selects Modrinth.
Provider provider_of_source(std::string_view source);

// A stored origin that is exactly a provider's name; none for "local", the empty text and any
// other origin.
std::optional<Provider> provider_named(std::string_view text);

// "modrinth" or "curseforge": the name records and cache folders store.
std::string_view provider_name(Provider provider);

// A request's source as the caller gave it, with the provider it selects. Content installs
// record and match the text as given: "Modrinth" asks Modrinth but is an origin of its own.
struct RequestedSource {
    Provider provider = Provider::Modrinth;
    std::string text;
    friend bool operator==(const RequestedSource&, const RequestedSource&) = default;
};

RequestedSource requested_source(std::string text);

}  // namespace modplatform
