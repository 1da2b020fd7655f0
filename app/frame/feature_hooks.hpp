#pragma once
// The table through which lower features reach the ones above them, filled in once here where
// every feature is known.

#include <memory>

#include "vexora-core/core/feature_hooks.hpp"

namespace app {

std::shared_ptr<const vexora::FeatureHooks> feature_hooks();

}  // namespace app
