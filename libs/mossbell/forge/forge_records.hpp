#pragma once
// What the Forge-family install hands its installer run: the resolved loader and which files
// prove an installed client.

#include <cstdint>
#include <string>
#include <string_view>

#include "mossbell/base/maven.hpp"
#include "mossbell/moj/loader_events.hpp"

namespace mossbell {

enum class ForgeClientCheck : std::int8_t {
    NoFileTest = -1,
    ExtraUnderGame = 0,  // client and universal jars, srg under game-and-MCP, extra under game
    ExtraUnderMcp = 1,   // client and universal jars, srg and extra under game-and-MCP
    PatchedClient = 2,   // universal jar, then NeoForge's patched client
};

struct ResolvedForgeLoader {
    std::string game_version;    // e.g. 1.20.1, 1.21 or 26.1
    std::string_view id_prefix;  // "forge" or "neoforge"
    Gav gav;                     // no classifier, extension jar
    std::string repository;      // the Maven base address (an endpoint), no final '/'
    bool legacy_profile = false;
    bool check_processor_outputs = false;
    ForgeClientCheck client_check = ForgeClientCheck::NoFileTest;
};

}  // namespace mossbell
