/*
 * Decodes one whole createmod answer into a RawSchematic through the record's field table.
 */
#include "vexora-core/schematic_web/createmod_object.hpp"

#include "json/codec.hpp"

namespace vexora {

json::ReadResult<RawSchematic> read_raw_schematic(std::string_view text) {
    return json::read_text<RawSchematic>(text);
}

}  // namespace vexora
