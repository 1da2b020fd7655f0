// instance.json as it may be found in an instance folder: any bytes. A record that reads is
// written to a text that reads back to the same record.

#include "fuzz_input.hpp"
#include "vexora-core/instance/instance.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = vexora::deserialize_Instance(fuzz::text_of(data, size));
    if (!read) {
        (void)read.error().to_string();
        return 0;
    }
    auto again = vexora::deserialize_Instance(vexora::serialize_Instance_pretty(*read));
    fuzz::require(again.has_value(), "a written instance.json reads");
    fuzz::require(*again == *read, "a written instance.json reads back to the same record");
    return 0;
}
