// Reading and writing records through the codec: a whole instance, and a large map of small
// records the size of a game version's asset index.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "json/codec.hpp"
#include "vexora-core/instance/instance.hpp"

namespace {

struct Asset {
    std::string hash;
    std::uint64_t size = 0;
};

}  // namespace

// An explicit specialization has to stand in a namespace that encloses the template's own, so the
// unnamed namespace closes before it and opens again after it.
template <>
struct json::Record<Asset> {
    static constexpr std::string_view name = "Asset";
    static constexpr auto fields = std::tuple{field("hash", &Asset::hash, Presence::Required),
                                              field("size", &Asset::size, Presence::Required)};
};

namespace {

std::string instance_text() {
    vexora::Instance i;
    i.id = "all-the-mods";
    i.name = "All the Mods";
    i.minecraft_version = "1.20.1";
    i.loader = vexora::LoaderKind::Forge;
    i.loader_version = vexora::LoaderVersion::exact("47.2.0");
    i.extra_jvm_args = {"-XX:+UseG1GC", "-XX:MaxGCPauseMillis=50", "-Dfml.readTimeout=180"};
    i.pack.value = vexora::PackSource::Packwiz{"https://example.invalid/pack.toml", true};
    i.tags = {"tech", "magic", "expert"};
    i.integrations = {{"createmod_schematics", true}};
    i.created_at = {1709647629, 500000000};
    return vexora::serialize_Instance_pretty(i);
}

// Builds one JSON object of n members without whitespace; n of 0 gives "{}". For k = 2 the hash is
// 15838 in hex, "3dde" behind 36 zeros, and the size is 62. The products are plain int, so k *
// 7919 fits only up to k = 271181.
std::string asset_index_text(int n) {
    std::string s = "{";
    for (int k = 0; k < n; ++k) {
        // Comma before every member but the first, so none trails at the end.
        if (k) s += ',';
        s += fmt::format(R"("minecraft/sounds/entity/sound{}.ogg":{{"hash":"{:040x}","size":{}}})",
                         k, k * 7919, k * 31);
    }
    return s + "}";
}

void BM_InstanceRead(benchmark::State& state) {
    // Built before the loop, so making the text is not timed.
    std::string text = instance_text();
    for (auto _ : state) benchmark::DoNotOptimize(vexora::deserialize_Instance(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_InstanceRead);

void BM_InstanceWritePretty(benchmark::State& state) {
    // Parsed once from the text, so the loop times writing alone.
    auto i = *vexora::deserialize_Instance(instance_text());
    for (auto _ : state) benchmark::DoNotOptimize(vexora::serialize_Instance_pretty(i));
}
BENCHMARK(BM_InstanceWritePretty);

void BM_AssetIndexRead(benchmark::State& state) {
    // The member count comes from the Arg below.
    std::string text = asset_index_text(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(json::read_text<std::map<std::string, Asset>>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexRead)->Arg(4000);

void BM_SkipUnknownValue(benchmark::State& state) {
    // Both required fields come first, then a member that Asset's field list lacks. Its value is
    // the whole 4000-entry index, so nearly all the bytes read belong to no field.
    std::string text = R"({"hash":"h","size":1,"junk":)" + asset_index_text(4000) + "}";
    for (auto _ : state) benchmark::DoNotOptimize(json::read_text<Asset>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SkipUnknownValue);

}  // namespace

BENCHMARK_MAIN();
