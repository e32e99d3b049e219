#pragma once
// The splash scene's controller: shows the splash and moves on to the title scene.

#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class HeadScene : public Behaviour, public SingleInstance<HeadScene> {
  public:
    std::string_view TypeName() const override { return "HeadScene"; }
    bool IsManager() const override { return true; }
    void Start() override;

    void NextScene();

  private:
    Routine PlayNextScene();
};

}  // namespace qv
