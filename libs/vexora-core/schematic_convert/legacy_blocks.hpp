#pragma once
// The legacy block table: the game's pre-flattening numeric block ids and data values against
// block states, built once per process from the table embedded in the program.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "vexora-core/schematic_convert/schematic_model.hpp"

namespace vexora {

struct LegacyCode {
    std::uint8_t id = 0;
    std::uint8_t data = 0;  // 0..15 in the files that use it
    friend bool operator==(const LegacyCode&, const LegacyCode&) = default;
};

// The table as embedded: key text (decimal id, ":", decimal data value, as in "35:14") to
// block-state text. Shared and read-only; the first call decodes it, and a table that does not
// decode stops the process, since only a broken build can cause that.
const std::map<std::string, std::string, std::less<>>& legacy_block_table();

// The state of a code; none for a code the table lacks.
std::optional<BlockState> legacy_state(LegacyCode code);
// The lowest code (smallest id, then smallest data value) of a state, compared by its
// `block_state_text`; none for a state the table lacks.
std::optional<LegacyCode> legacy_code(const BlockState& state);
// The code a classic file stores for a state: `legacy_code` of the whole state, else of its name
// alone, else the table's state of the same name that agrees with it on the most properties
// (properties that none of that name's states carry are not compared; ties go to the lowest
// code). None only for a name the table does not hold.
std::optional<LegacyCode> closest_legacy_code(const BlockState& state);

}  // namespace vexora
