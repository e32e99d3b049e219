#pragma once
// JSON pictures of elements and game objects, for the script's `dump` and `state`.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/element.h"

namespace qv {

// A reference to an element held in a field: its path and whether it is shown, plus the fields of its
// game component when it has one (a tile's type, ...).
nlohmann::json DescribeRef(const Element* e);
nlohmann::json DescribeRefs(const std::vector<Element*>& elements);
template <class T>
nlohmann::json DescribeComponents(const std::vector<T*>& components) {
    nlohmann::json out = nlohmann::json::array();
    for (const T* c : components)
        out.push_back(c ? DescribeRef(c->element()) : nlohmann::json());
    return out;
}
// An element in full: placement, colour and every component's settings.
nlohmann::json DescribeElement(const Element& e);

}  // namespace qv
