/*
 * Finds a stored key's type by name: the key table expands into a chain of comparisons, and a name
 * matching no row gives nullopt.
 */
#include "progress/stored_keys.h"

namespace qv::keys {

std::optional<PrefKind> KindOf(std::string_view name) {
#define QV_KIND_OF_KEY(key, type, def) \
    if (name == key.name) return key.kind;
#define QV_KIND_OF_FAMILY(family, type, def, ...) \
    for (std::string_view member : family.names)  \
        if (name == member) return family.kind;
    QV_STORED_KEYS(QV_KIND_OF_KEY, QV_KIND_OF_FAMILY)
#undef QV_KIND_OF_KEY
#undef QV_KIND_OF_FAMILY
    return std::nullopt;
}

}  // namespace qv::keys
