/*
 * Turns elements into JSON at two depths: a short reference with the game component's fields
 * merged in, and a full record with the components' fields grouped by type name. Both only read
 * the element.
 */
#include "platform/describe.h"

#include "platform/scene.h"

namespace qv {

using nlohmann::json;

namespace {
json Pair(Vec2 v) {
    return json::array({v.x, v.y});
}

// The game component of an element: the one behaviour that is not a manager.
const Behaviour* GameComponent(const Element& e) {
    for (const auto& c : e.components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsManager()) return b;
    return nullptr;
}
}  // namespace

// A null element becomes JSON null, so DescribeRefs keeps its entries in step with the list it was
// given.
json DescribeRef(const Element* e) {
    if (!e) return nullptr;
    json out = {{"path", e->FullPath()}, {"active", e->activeSelf()}};
    // Writes into the same object as "path" and "active", so a component field with either name
    // would replace it.
    if (const Behaviour* b = GameComponent(*e)) b->WriteJson(out);
    return out;
}

json DescribeRefs(const std::vector<Element*>& elements) {
    json out = json::array();
    for (const Element* e : elements)
        out.push_back(DescribeRef(e));
    return out;
}

json DescribeElement(const Element& e) {
    // Comes from the last layout, so a rect changed since then shows in "position" but not yet in
    // "screenRect".
    const Rect screen = e.ScreenBounds();
    json out = {
        {"name", e.name()},
        {"path", e.FullPath()},
        {"active", e.activeSelf()},
        {"activeInHierarchy", e.activeInHierarchy()},
        {"position", Pair(e.rect.anchoredPosition)},
        {"size", Pair(e.size())},
        {"scale", Pair(e.localScale)},
        {"rotation", e.rotation},
        {"color", json::array({e.color.r, e.color.g, e.color.b, e.color.a})},
        {"alpha", e.groupAlpha},
        {"screenRect", json::array({screen.x, screen.y, screen.w, screen.h})},
        {"children", e.childCount()},
    };
    json components = json::object();
    for (const auto& c : e.components()) {
        json fields = json::object();
        c->WriteJson(fields);
        // Keyed by type name: of two components with the same name, the later one is kept.
        components[std::string(c->TypeName())] = fields;
    }
    out["components"] = components;
    return out;
}

}  // namespace qv
