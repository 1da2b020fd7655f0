#include "modplatform/provider_ops/provider_ops.hpp"

namespace modplatform {

Provider provider_of(const ProviderClient& client) {
    return std::holds_alternative<CurseforgeClient>(client) ? Provider::Curseforge
                                                            : Provider::Modrinth;
}

const ProviderOps& provider_ops(Provider provider) {
    switch (provider) {
        case Provider::Curseforge:
            return curseforge_ops();
        case Provider::Modrinth:
            break;
    }
    return modrinth_ops();
}

}  // namespace modplatform
