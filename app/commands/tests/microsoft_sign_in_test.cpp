// The sign-in's event payloads as the page reads them: `phase` first, the other keys in their
// fixed order, texts escaped as every JSON text is.
#include <gtest/gtest.h>

#include "app/commands/microsoft_login.hpp"
#include "json/codec.hpp"

namespace app {
namespace {

std::string text(const MicrosoftSignIn& payload) {
    return json::to_text(payload, json::Layout::Compact);
}

TEST(MicrosoftSignIn, EachPhaseWritesItsKeysInOrder) {
    EXPECT_EQ(
        text({MicrosoftSignIn::Code{"AB\"CD", "https://microsoft.com/link", "Go\nthere"}}),
        R"({"phase":"code","user_code":"AB\"CD","verification_uri":"https://microsoft.com/link","message":"Go\nthere"})");
    EXPECT_EQ(text({MicrosoftSignIn::Error{"denied"}}), R"({"phase":"error","message":"denied"})");

    vexora::AccountStore store;
    store.accounts.push_back({"u1", "Steve", "u1", vexora::AccountKind::Microsoft});
    store.selected = "u1";
    // The store as its own writer gives it.
    EXPECT_EQ(text({MicrosoftSignIn::Done{store}}),
              R"({"phase":"done","store":)" + vexora::serialize_AccountStore(store) + "}");
    EXPECT_EQ(text({MicrosoftSignIn::Done{}}),
              R"({"phase":"done","store":{"accounts":[],"selected":null}})");
}

}  // namespace
}  // namespace app
