// OptionalMod is a plain record with its JSON form beside it.
#include "vexora-core/modpack/optional_mod.hpp"
