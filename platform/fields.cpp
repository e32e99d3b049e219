/*
 * Turns a behaviour's fields into JSON and runs its ListFields for one of three uses. Bind,
 * Register and Write each make a short-lived Fields with a single target pointer set, and every
 * call inside ListFields skips the targets left null. Write reaches the Describe overloads, which
 * give JSON null for a null pointer.
 */
#include "platform/fields.h"

#include "platform/ui.h"

namespace qv {

nlohmann::json Describe(const Element* e) {
    return DescribeRef(e);
}

nlohmann::json Describe(const Text* text) {
    return text ? nlohmann::json(text->text()) : nlohmann::json();
}

nlohmann::json Describe(const Image* image) {
    if (!image) return nullptr;
    nlohmann::json out = DescribeRef(image->element());
    out["fillAmount"] = image->fillAmount;
    return out;
}

nlohmann::json Describe(const CanvasScaler* scaler) {
    if (!scaler) return nullptr;
    const Vec2 reference = scaler->referenceResolution;
    // The library reads a braced list of string-led pairs as an object; the two numbers inside
    // stay an array.
    return {{"referenceResolution", {reference.x, reference.y}},
            {"matchWidthOrHeight", scaler->matchWidthOrHeight}};
}

nlohmann::json Describe(const Camera* camera) {
    return camera ? nlohmann::json{{"orthographicSize", camera->orthographicSize}} : nlohmann::json();
}

nlohmann::json Describe(const ScrollView* view) {
    if (!view) return nullptr;
    nlohmann::json out = DescribeRef(view->element());
    const Vec2 at = view->normalizedPosition();
    out["normalizedPosition"] = {at.x, at.y};
    return out;
}

void Fields::Bind(Behaviour& owner, const Binder& binder) {
    Fields f(owner);
    f.binder_ = &binder;
    owner.ListFields(f);
}

void Fields::Register(Behaviour& owner, HandlerTable& handlers) {
    Fields f(owner);
    f.handlers_ = &handlers;
    owner.ListFields(f);
}

// Keys are added to what `out` already holds, and a name listed twice keeps its last value.
void Fields::Write(Behaviour& owner, nlohmann::json& out) {
    Fields f(owner);
    f.out_ = &out;
    owner.ListFields(f);
}

// A TypeName() of "UIManager" with "HideChargePopup" gives "UIManager.HideChargePopup".
std::string Fields::HandlerName(std::string_view operation) const {
    return std::string(owner_.TypeName()) + "." + std::string(operation);
}

}  // namespace qv
