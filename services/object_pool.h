#pragma once
// A small stack of ready objects, copied from a template when the scene starts: the effect players of the
// audio. `Pop` hands one out (nothing when all are out), `Push` takes it back.

#include <cstdint>
#include <vector>

#include "platform/scene.h"

namespace qv {

class ObjectPool : public Behaviour {
  public:
    std::string_view TypeName() const override { return "ObjectPool"; }
    void ListFields(Fields& f) override;
    void ReadSettings(SceneSettings& s) override;
    // Makes the `count` copies.
    void Awake() override;

    // Activated; nullptr when the stack is empty.
    Element* Pop();
    // Deactivated and back on the stack.
    void Push(Element* item);

    int16_t count = 0;
    bool isResizable = false;
    Element* obj = nullptr;
    std::vector<Element*> stackPool;

  private:
    Element& CopyOf(const Element& original);
};

}  // namespace qv
