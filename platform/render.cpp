/*
 * Draws scene roots into an off-screen picture and turns such a picture into a PNG file.
 * RenderMainCamera picks the camera and canvas roots, lays them out for the backend's screen size
 * and hands them to the backend, while RenderScreen lays out through the engine and passes the
 * whole draw order. Both return false until the engine is ready. WritePng works from the finished
 * pixels and needs no scene.
 */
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
    // Frees the surface but not the pixels: SDL leaves a buffer it was handed ready-made to its
    // owner, here the RenderTexture.
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The main camera's root and the canvases it draws, in draw order; empty when there is no main camera.
std::vector<Element*> MainCameraRoots() {
    Scene* scene = SceneManager::Get().active();
    if (!scene) return {};
    std::vector<Element*> roots;
    bool hasCamera = false;
    for (Element* root : scene->RootsInDrawOrder()) {
        if (!root->activeSelf()) continue;
        const Camera* camera = root->Get<Camera>();
        const bool isMainCamera = camera && camera->isMain;
        hasCamera = hasCamera || isMainCamera;
        if (isMainCamera || root->Get<CameraCanvas>()) roots.push_back(root);
    }
    // Canvases alone make no picture: without an active main camera the list is emptied, and
    // RenderMainCamera returns false.
    if (!hasCamera) roots.clear();
    return roots;
}

}  // namespace

bool RenderMainCamera(RenderTexture& out) {
    if (!Engine::Get().ready()) return false;
    const std::vector<Element*> roots = MainCameraRoots();
    if (roots.empty()) return false;
    const Vec2 screen = Engine::Get().backend().ScreenSize();
    for (Element* root : roots)
        LayoutRoot(*root, screen);
    std::string error;
    return Engine::Get().backend().RenderOffscreen(roots, out, error);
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
    // SDL is given a bare pointer, so the vector must hold exactly width * height pixels; the cast
    // makes that product a size_t, where two ints could overflow.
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
