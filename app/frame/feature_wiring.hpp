#pragma once
// The table through which lower features reach the ones above them, filled in once here where
// every feature is known.

#include <memory>

#include "vexora-core/core/feature_hooks.hpp"
#include "vexora-core/launch/launch_hooks.hpp"
#include "vexora-core/schematic/schematic_sources.hpp"

namespace app {

std::shared_ptr<const vexora::FeatureHooks> feature_hooks();
// What a launch reaches of the loaders, the packs and the sign-in.
std::shared_ptr<const vexora::LaunchHooks> launch_hooks();
// What the schematic commands reach of the schematic web sources.
std::shared_ptr<const vexora::SchematicSources> schematic_sources();

}  // namespace app
