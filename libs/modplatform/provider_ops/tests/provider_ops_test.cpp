#include "modplatform/provider_ops/provider_ops.hpp"

#include <gtest/gtest.h>

#include "../../curseforge/tests/fake_curseforge.hpp"
#include "../../modrinth/tests/fake_modrinth.hpp"

namespace modplatform {
namespace {

using test_kit::Answer;

TEST(ProviderOps, TheTableOfAClientIsItsProviders) {
    testing::FakeModrinth modrinth;
    testing::FakeCurseforge curseforge;
    const ProviderClient clients[] = {modrinth.client, curseforge.client()};
    const Provider expected[] = {Provider::Modrinth, Provider::Curseforge};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(provider_of(clients[i]), expected[i]);
        EXPECT_EQ(provider_ops(clients[i]).provider, expected[i]);
        EXPECT_EQ(&provider_ops(clients[i]), &provider_ops(expected[i]));
    }
}

TEST(ProviderOps, ModrinthVersionLookups) {
    testing::FakeModrinth fake;
    fake.server.answer("/v2/version/v1",
                       Answer::json(testing::api_version_json("v1", {{"a.jar", true}})));
    fake.server.answer("/v2/version/bare", Answer::json(testing::api_version_json("bare", {})));
    const ProviderClient client = fake.client;
    const ProviderOps& ops = provider_ops(client);

    auto address = ops.file_address(client, "ignored", "v1");
    ASSERT_TRUE(address) << address.error().message();
    EXPECT_EQ(*address, "https://cdn.example/a.jar");
    auto bare = ops.file_address(client, "ignored", "bare");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->has_value());

    EXPECT_EQ(ops.changelog(client, "ignored", "v1"), "notes");
    EXPECT_EQ(ops.changelog(client, "ignored", "missing"), std::nullopt);
    // The number is cached under "v-" + id: the second ask sends nothing.
    EXPECT_EQ(ops.version_number(client, "", "v1"), "1.0");
    fake.server.clear_log();
    EXPECT_EQ(ops.version_number(client, "", "v1"), "1.0");
    EXPECT_TRUE(fake.server.requests().empty());
}

TEST(ProviderOps, CurseforgeFileLookups) {
    testing::FakeCurseforge fake;
    fake.server.answer("/v1/mods/7/files/77",
                       Answer::json(R"({"data":)" + testing::file_json(77) + "}"));
    const ProviderClient client = fake.client();
    const ProviderOps& ops = provider_ops(client);

    auto address = ops.file_address(client, "7", "77");
    ASSERT_TRUE(address) << address.error().message();
    EXPECT_EQ(*address, "https://files.example/77");
    EXPECT_EQ(ops.version_number(client, "7", "77"), "v77");
    // A lookup that fails is an error for the address and a plain absence for the decoration.
    EXPECT_FALSE(ops.file_address(client, "7", "78"));
    EXPECT_EQ(ops.version_number(client, "7", "78"), std::nullopt);
    // Ids that would name another path are never sent.
    EXPECT_EQ(ops.changelog(client, "..", "77"), std::nullopt);
    EXPECT_EQ(fake.server.count("/v1/mods/../files/77/changelog"), 0);
}

}  // namespace
}  // namespace modplatform
