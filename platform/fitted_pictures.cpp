#include "platform/fitted_pictures.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <SDL.h>

#include "platform/element.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace qv {

namespace {

// How much of the picture's own size the image draws it at: the larger of its two scales, which an
// enveloping picture is drawn at and a stretched or fitted one needs at most. 1 for an image that could be
// drawn otherwise later (hidden, sliced at its corners' own pixels, a region of a sheet).
float DrawnScale(const Element& e, const Image& image) {
    const Sprite& sprite = *image.sprite;
    if (!e.activeInHierarchy() || image.type == Image::Type::Sliced || sprite.sheet() ||
        sprite.width() <= 0 || sprite.height() <= 0)
        return 1;
    Vec2 c[4];
    e.ScreenCorners(c);
    const Vec2 across = c[1] - c[0], down = c[3] - c[0];
    return std::max(std::hypot(across.x, across.y) / static_cast<float>(sprite.width()),
                    std::hypot(down.x, down.y) / static_cast<float>(sprite.height()));
}

// The sprite's pixels scaled to w x h, as a picture of its own under the same name; nullptr when they
// cannot be (they are then drawn as they are).
std::shared_ptr<Sprite> ScaledCopy(Sprite& sprite, int w, int h) {
    SDL_Surface* pixels = sprite.surface();
    if (!pixels) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) return nullptr;
    if (SDL_SoftStretchLinear(pixels, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    return std::make_shared<Sprite>(sprite.name(), scaled);
}

}  // namespace

FittedPictures::FittedPictures(Scene& scene, Vec2 screen) : screen_(screen) {
    const std::vector<Element*>& roots = scene.RootsInDrawOrder();
    LayoutRoots(roots, screen);
    // A picture shown by several images is scaled for the one that draws it largest.
    std::unordered_map<Sprite*, float> scales;
    std::vector<Image*> images;
    for (Element* root : roots)
        root->ForEach([&](Element& e) {
            Image* image = e.image();
            if (!image || !image->sprite) return;
            float& scale = scales.try_emplace(image->sprite.get(), 0.0f).first->second;
            scale = std::max(scale, DrawnScale(e, *image));
            images.push_back(image);
        });
    std::unordered_map<Sprite*, std::shared_ptr<Sprite>> copies;
    for (const auto& [sprite, scale] : scales) {
        const int w = static_cast<int>(std::lround(static_cast<float>(sprite->width()) * scale));
        const int h = static_cast<int>(std::lround(static_cast<float>(sprite->height()) * scale));
        if (w <= 0 || h <= 0 || (w >= sprite->width() && h >= sprite->height())) continue;
        if (auto copy = ScaledCopy(*sprite, w, h)) copies[sprite] = std::move(copy);
    }
    for (Image* image : images)
        if (const auto it = copies.find(image->sprite.get()); it != copies.end())
            fits_.push_back({image, it->second});
}

std::vector<std::shared_ptr<Sprite>> FittedPictures::Apply(Vec2 screen) {
    std::vector<std::shared_ptr<Sprite>> replaced;
    if (screen == screen_)
        for (Fit& fit : fits_)
            replaced.push_back(std::exchange(fit.image->sprite, std::move(fit.sprite)));
    fits_.clear();
    return replaced;
}

}  // namespace qv
