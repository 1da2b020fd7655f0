// modrinth.index.json from a downloaded .mrpack: any bytes, then what the install asks of
// each file of an index that reads.

#include "vexora-core/modpack/mrpack_index.hpp"

#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto index = vexora::read_mrpack_index(fuzz::text_of(data, size));
    if (!index) return 0;
    std::size_t optional = 0;
    for (const auto& file : index->files)
        if (vexora::mrpack::client_need(file) == vexora::mrpack::ClientNeed::Optional) ++optional;
    fuzz::require(vexora::optional_entries_of_index(*index).size() == optional,
                  "one optional row for each optional file of the index");
    return 0;
}
