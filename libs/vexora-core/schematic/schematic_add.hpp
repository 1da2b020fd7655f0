#pragma once
// Putting one schematic file into an instance in the format asked for: copied when the format
// stays, converted otherwise, then the index brought up to date. A converted copy never
// replaces a file: it takes the first free name, so conversions at the same time each keep
// their own file, and a failed one leaves nothing behind.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_index.hpp"
#include "vexora-core/schematic_convert/schematic_convert.hpp"

namespace vexora {

// "<base>-converted-from-<from>.<to>": the base is the source's stem ("schematic" when empty)
// cut before its last "-converted-from-" (unless that stands at its start), so converting a
// converted copy does not pile up suffixes. Formats are lower-cased (ASCII).
std::string converted_file_name(const std::filesystem::path& source, std::string_view from,
                                std::string_view to);

// The path when nothing is there (a dangling link counts as something), else the first free
// "<stem>-N.<ext>" for N = 2, 3, ...
std::filesystem::path unique_schematic_path(const std::filesystem::path& path);

// A file name as it may be stored: ':', NUL and '\' become '_', an empty stem becomes
// "schematic", and the result is joined onto the folder through the checked join.
CoreResult<std::filesystem::path> schematic_destination(const std::filesystem::path& folder,
                                                        std::string_view file_name);

// Writes the bytes as a new file at unique_schematic_path(wanted), never replacing anything:
// a temporary file beside it is placed without replacing, the next counter tried when the
// name was taken meanwhile. Answers the path taken; on failure nothing is left.
CoreResult<std::filesystem::path> store_new_schematic(const std::filesystem::path& wanted,
                                                      std::string_view bytes);

// A web source's detail of a schematic, or none when it cannot be had.
using SchematicDetailLookup = std::function<std::optional<SchematicDetail>(
    std::string_view provider, std::string_view project_id)>;

// Stores `source` in the instance's folder for the target format (the source's own format
// when absent; a source without an extension is "nbt") and answers the stored path as text.
// A same format is copied over any file of that name through a temporary file, and the
// index forgets that name unless a provider and project id are given; a same-format store
// onto the source itself changes nothing. A conversion reads the source, runs the converter
// (its errors, Cancelled included, end the call before anything is written) and records the
// original format. With a provider and a project id the record takes the detail that
// `detail` answers (none when it is empty or answers none).
CoreResult<std::string> add_schematic_file(
    const CoreContext& core, std::string_view instance_id, const std::filesystem::path& source,
    const std::optional<std::string>& target_format, const std::optional<std::string>& provider,
    const std::optional<std::string>& project_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<>& progress, const SchematicDetailLookup& detail = {});

}  // namespace vexora
