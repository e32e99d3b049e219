#pragma once
// A behaviour names each of its scene fields, values and button handlers once, in ListFields. The one list
// serves three uses: binding the fields to the scene's elements when the scene starts, registering the
// handlers that buttons name, and writing the fields under their names for the script's `state`.
//
//     void UIManager::ListFields(Fields& f) {
//         f.Ref(QV_FIELD(imageGauge));
//         f.Numbered(QV_FIELD(textItemCount), "textItem", "Count", 4);
//         f.Handler(QV_OPERATION(UIManager, HideChargePopup));
//     }

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/describe.h"
#include "platform/scene.h"

// A field or an operation under its own name, so the name is written once: QV_FIELD(imageGauge) is
// `"imageGauge", imageGauge`; QV_OPERATION(UIManager, ShowOptionPopup) is
// `"ShowOptionPopup", &UIManager::ShowOptionPopup`.
#define QV_FIELD(field) #field, field
#define QV_OPERATION(Class, operation) #operation, &Class::operation

namespace qv {

class CanvasScaler;
class Camera;
class Image;
class ScrollView;
class Text;

// How a field reads in `state`: an element or a component as its element's reference, with the few
// values a test or a script looks at (a text's text, an image's fill).
nlohmann::json Describe(const Element* e);
nlohmann::json Describe(const Text* text);
nlohmann::json Describe(const Image* image);
nlohmann::json Describe(const CanvasScaler* scaler);
nlohmann::json Describe(const Camera* camera);
nlohmann::json Describe(const ScrollView* view);
template <class T>
nlohmann::json Describe(const T* component) {
    return component ? DescribeRef(component->element()) : nlohmann::json();
}
template <class T>
nlohmann::json Describe(const std::vector<T*>& fields) {
    nlohmann::json out = nlohmann::json::array();
    for (const T* field : fields)
        out.push_back(Describe(field));
    return out;
}

class Fields {
  public:
    static void Bind(Behaviour& owner, const Binder& binder);
    static void Register(Behaviour& owner, HandlerTable& handlers);
    static void Write(Behaviour& owner, nlohmann::json& out);

    // An element, or a component of it, found by name within the owner's root: the field's own name unless
    // `element` names another.
    template <class T>
    void Ref(std::string_view name, T*& field, std::string_view element = {}) {
        if (binder_) binder_->Bind(element.empty() ? name : element, field);
        if (out_) (*out_)[std::string(name)] = Describe(field);
    }
    // Bound like Ref, but left out of `state` (what the owner writes its own way, or what would drown it).
    template <class T>
    void Bound(std::string_view name, T*& field) {
        if (binder_) binder_->Bind(name, field);
    }
    // The children of the named element, in order; `expected` 0 takes any number.
    template <class T>
    void Children(std::string_view name, std::vector<T*>& field, size_t expected = 0,
                  std::string_view element = {}) {
        if (binder_) binder_->BindArray(element.empty() ? name : element, field, expected);
        if (out_) (*out_)[std::string(name)] = Describe(field);
    }
    template <class T>
    void BoundChildren(std::string_view name, std::vector<T*>& field, size_t expected = 0,
                       std::string_view element = {}) {
        if (binder_) binder_->BindArray(element.empty() ? name : element, field, expected);
    }
    // The elements prefix1suffix .. prefix{count}suffix ("textItem1Count" ..), in order.
    template <class T>
    void Numbered(std::string_view name, std::vector<T*>& field, std::string_view prefix,
                  std::string_view suffix, int count) {
        if (binder_) {
            field.assign(static_cast<size_t>(count), nullptr);
            for (int n = 1; n <= count; ++n)
                binder_->Bind(std::string(prefix) + std::to_string(n) + std::string(suffix), field[n - 1]);
        }
        if (out_) (*out_)[std::string(name)] = Describe(field);
    }
    // An element of another root of the scene, by its full path ("BoardCamera/GameCanvas").
    template <class T>
    void InScene(std::string_view name, T*& field, std::string_view path) {
        if (binder_) binder_->BindInScene(path, field);
        if (out_) (*out_)[std::string(name)] = Describe(field);
    }
    // Every element of the whole scene with this name (a caption the menu and the round both show), none
    // included.
    template <class T>
    void EveryInScene(std::string_view name, std::vector<T*>& field) {
        if (binder_) binder_->BindAllInScene(name, field);
        if (out_) (*out_)[std::string(name)] = Describe(field);
    }
    // A reference the owner sets as it runs (not bound), shown in `state` like a bound one.
    template <class T>
    void Held(std::string_view name, const T& field) {
        if (out_) (*out_)[std::string(name)] = Describe(field);
    }
    // A value of the owner, shown in `state` only.
    template <class T>
    void Value(std::string_view name, const T& value) {
        if (out_) (*out_)[std::string(name)] = value;
    }
    // A handler that buttons name as "Owner.operation".
    template <class T>
    void Handler(std::string_view operation, void (T::*fn)()) {
        if (handlers_) handlers_->Add(HandlerName(operation), static_cast<T*>(&owner_), fn);
    }
    void Handler(std::string_view operation, HandlerTable::Handler fn) {
        if (handlers_) handlers_->Add(HandlerName(operation), std::move(fn));
    }

  private:
    explicit Fields(Behaviour& owner) : owner_(owner) {}
    std::string HandlerName(std::string_view operation) const;

    Behaviour& owner_;
    const Binder* binder_ = nullptr;
    HandlerTable* handlers_ = nullptr;
    nlohmann::json* out_ = nullptr;
};

}  // namespace qv
