#pragma once
// What the store holds under a key of the game's table, for tests that check a write: nothing when the key
// is absent or holds a value of another type, where a read through the table would give the default.

#include <optional>

#include "platform/prefs.h"
#include "progress/stored_keys.h"

namespace qv::test {

template <typename T>
std::optional<T> Stored(const keys::Key<T>& key) {
    const std::optional<PrefValue> value = Prefs::Store().Lookup(key.name);
    if (!value || value->kind != key.kind) return std::nullopt;
    return key.Read();
}

template <typename T, std::size_t N>
std::optional<T> Stored(const keys::Family<T, N>& family, int n) {
    const std::optional<keys::Key<T>> key = family.Member(n);
    return key ? Stored(*key) : std::nullopt;
}

}  // namespace qv::test
