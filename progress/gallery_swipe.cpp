// The swipe on the gallery's picture: where the press began and where it ended, handed to the gallery,
// which pages by the direction.

#include "platform/input.h"
#include "platform/scene.h"
#include "progress/player_info_manager.h"

namespace qv {

class GallerySwipe : public Behaviour, public PointerHandler {
  public:
    std::string_view TypeName() const override { return "GallerySwipe"; }
    void OnPointerDown(const PointerEvent& eventTemp) override {
        Instance<PlayerInfoManager>().SetDragPos(eventTemp);
    }
    // The press stays with the picture however far it moves (nothing here takes drags), so its end always
    // comes here, on the picture or off it.
    void OnPointerUp(const PointerEvent& eventTemp) override {
        Instance<PlayerInfoManager>().SetDropPos(eventTemp);
    }
};

QV_REGISTER_BEHAVIOUR(GallerySwipe);

}  // namespace qv
