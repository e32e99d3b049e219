#include "services/object_pool.h"

#include <string>

#include "platform/audio.h"
#include "platform/fields.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(ObjectPool);

void ObjectPool::ListFields(Fields& f) {
    f.Value(QV_FIELD(count));
    f.Value(QV_FIELD(isResizable));
    f.Ref(QV_FIELD(obj));
    f.Value("stackPool", stackPool.size());
}

void ObjectPool::ReadSettings(SceneSettings& s) {
    s.Read("count", count);
    s.Read("isResizable", isResizable);
}

void ObjectPool::Awake() {
    stackPool.clear();
    stackPool.reserve(static_cast<size_t>(std::max<int16_t>(count, 0)));
    for (int i = 0; i < count; ++i) {
        Element& copy = CopyOf(*obj);
        copy.SetName(obj->name() + std::to_string(i));
        if (isResizable) copy.localScale = {1, 1};
        copy.SetActive(false);
        stackPool.push_back(&copy);
    }
}

// The engine has no general copy of an element; the only template this pool is given is an effect
// player, so that is what a copy carries, and any other template is an error of the scene.
Element& ObjectPool::CopyOf(const Element& original) {
    if (original.childCount() != 0 || original.components().size() != 1 || !original.Get<EffectPlayer>())
        throw SceneError("ObjectPool: the template \"" + original.FullPath() +
                         "\" must be an element with an EffectPlayer and nothing else");
    Element& copy = element()->AddChild(original.name());
    copy.rect = original.rect;
    copy.localScale = original.localScale;
    copy.Add<EffectPlayer>();
    return copy;
}

Element* ObjectPool::Pop() {
    if (stackPool.empty()) return nullptr;
    Element* item = stackPool.back();
    stackPool.pop_back();
    item->SetActive(true);
    return item;
}

void ObjectPool::Push(Element* item) {
    item->SetActive(false);
    stackPool.push_back(item);
}

}  // namespace qv
