// OptionalMod is a plain record; its JSON form comes with the modpack commands.
#include "vexora-core/modpack/optional_mod.hpp"
