#include "modplatform/provider/provider.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace modplatform {
namespace {

// A request's source falls back to Modrinth; a stored origin names a provider only exactly.
TEST(Provider, SourcesAndStoredNames) {
    struct Case {
        std::string text;
        Provider requested;
        std::optional<Provider> named;
    };
    const Case cases[] = {
        {"curseforge", Provider::Curseforge, Provider::Curseforge},
        {"modrinth", Provider::Modrinth, Provider::Modrinth},
        {"CurseForge", Provider::Modrinth, std::nullopt},
        {"Modrinth", Provider::Modrinth, std::nullopt},
        {" curseforge", Provider::Modrinth, std::nullopt},
        {"cf", Provider::Modrinth, std::nullopt},
        {"local", Provider::Modrinth, std::nullopt},
        {"", Provider::Modrinth, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(provider_of_source(c.text), c.requested) << c.text;
        EXPECT_EQ(provider_named(c.text), c.named) << c.text;
        const RequestedSource source = requested_source(c.text);
        EXPECT_EQ(source.provider, c.requested) << c.text;
        EXPECT_EQ(source.text, c.text);
    }
    for (const Provider p : {Provider::Modrinth, Provider::Curseforge}) {
        EXPECT_EQ(provider_named(provider_name(p)), p);
        EXPECT_EQ(provider_of_source(provider_name(p)), p);
    }
}

}  // namespace
}  // namespace modplatform
