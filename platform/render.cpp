#include "platform/render.h"

#include <memory>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sdl/png.h"
#include "platform/ui.h"

namespace qv {

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

Element* MainCameraRoot() {
    Scene* scene = SceneManager::Get().active();
    if (!scene) return nullptr;
    for (Element* root : scene->RootsInDrawOrder())
        if (const Camera* camera = root->Get<Camera>(); camera && camera->isMain && root->activeSelf())
            return root;
    return nullptr;
}

}  // namespace

bool RenderMainCamera(RenderTexture& out) {
    if (!Engine::Get().ready()) return false;
    Element* root = MainCameraRoot();
    if (!root) return false;
    LayoutRoot(*root, Engine::Get().backend().ScreenSize());
    std::string error;
    return Engine::Get().backend().RenderOffscreen({root}, out, error);
}

bool RenderScreen(RenderTexture& out, std::string& error) {
    Scene* scene = SceneManager::Get().active();
    if (!Engine::Get().ready() || !scene) {
        error = "no scene is running";
        return false;
    }
    Engine::Get().Layout();
    return Engine::Get().backend().RenderOffscreen(scene->RootsInDrawOrder(), out, error);
}

bool WritePng(const RenderTexture& picture, const std::filesystem::path& file, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        error = "the picture has no pixels";
        return false;
    }
    // The surface only borrows the pixels; SaveRgbPng does not write to them.
    std::unique_ptr<SDL_Surface, FreeSurface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    return sdl::SaveRgbPng(surface.get(), file.string(), error);
}

}  // namespace qv
