#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/system.h"

namespace qv::sdl {

namespace {

// Textures not drawn for this many frames are freed; the sweep itself runs every kSweepFrames.
constexpr long kForgetAfterFrames = 600;
constexpr long kSweepFrames = 120;
// Frames a shrunken text's size must hold before it is drawn anew at that size.
constexpr int kSettleFrames = 30;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToColor(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool SameClip(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

SDL_Rect PixelBounds(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The point where a ray from the centre of the unit square at this angle leaves it.
Vec2 SquareEdge(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

// The CJK face that suits a language; other languages have no Han characters to choose for.
ScriptHint HintFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese:
            return ScriptHint::Japanese;
        case SystemLanguage::Korean:
            return ScriptHint::Korean;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return ScriptHint::ChineseSimplified;
        case SystemLanguage::ChineseTraditional:
            return ScriptHint::ChineseTraditional;
        default:
            return ScriptHint::Default;
    }
}

// The language a Text names for its Han characters (the tags ui.h lists); Default for none.
ScriptHint HintFor(std::string_view lang) {
    if (lang == "ja") return ScriptHint::Japanese;
    if (lang == "ko") return ScriptHint::Korean;
    if (lang == "zh-Hans") return ScriptHint::ChineseSimplified;
    if (lang == "zh-Hant") return ScriptHint::ChineseTraditional;
    return ScriptHint::Default;
}

}  // namespace

TreeRenderer::TreeRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

TreeRenderer::~TreeRenderer() {
    for (auto& [sprite, entry] : sprites_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [text, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void TreeRenderer::BuildDrawList(const std::vector<Element*>& roots, Vec2 screen) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    ++frame_;
    for (Element* root : roots) {
        // A camera's background covers the whole screen, under everything the camera shows.
        const Camera* camera = root->Get<Camera>();
        if (camera && root->activeSelf() && camera->backgroundColor.a > 0 && root->groupAlpha > 0) {
            clip_ = {};
            const Frame whole{{0, screen.y}, {screen.x, 0}, {0, -screen.y}};
            Quad(nullptr, whole, 0, 0, 1, 1, ToColor(camera->backgroundColor, root->groupAlpha));
        }
        Walk(*root, 1.0f, SDL_Rect{});
    }
    if (frame_ % kSweepFrames == 0) ForgetUnused();
}

void TreeRenderer::Submit() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect current{};
    for (const Batch& b : batches_) {
        if (!SameClip(b.clip, current)) {
            SDL_RenderSetClipRect(renderer_, b.clip.w ? &b.clip : nullptr);
            current = b.clip;
        }
        SDL_RenderGeometry(renderer_, b.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    submitted_ = {vertices_, indices_, batches_, texturesMade_, true};
}

bool TreeRenderer::SameAsSubmitted() const {
    // SDL_Vertex is floats and bytes without padding, so equal bytes are equal values.
    static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));
    const auto sameBatch = [](const Batch& a, const Batch& b) {
        return a.texture == b.texture && SameClip(a.clip, b.clip) && a.firstIndex == b.firstIndex &&
               a.indexCount == b.indexCount;
    };
    const Submitted& s = submitted_;
    return s.any && s.texturesMade == texturesMade_ && s.indices == indices_ &&
           s.vertices.size() == vertices_.size() &&
           (vertices_.empty() ||
            std::memcmp(s.vertices.data(), vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0) &&
           std::equal(s.batches.begin(), s.batches.end(), batches_.begin(), batches_.end(), sameBatch);
}

// clip.w == 0 means unclipped; an empty clip never gets here, so it cannot be mistaken for none.
void TreeRenderer::Walk(Element& e, float alpha, SDL_Rect clip) {
    if (!e.activeSelf()) return;
    alpha *= e.groupAlpha;
    if (alpha <= 0) return;
    clip_ = clip;

    const SDL_Color color = ToColor(e.color, alpha);
    if (color.a > 0) {
        if (const Image* image = e.Get<Image>()) DrawImage(e, *image, color);
        if (const Text* text = e.Get<Text>()) DrawText(e, *text, color);
    }

    // A scroll view shows its content only inside its own rect.
    if (e.Get<ScrollView>()) {
        const SDL_Rect bounds = PixelBounds(e.ScreenBounds());
        if (bounds.w <= 0 || bounds.h <= 0) return;
        if (clip.w == 0)
            clip = bounds;
        else if (!SDL_IntersectRect(&clip, &bounds, &clip))
            return;
    }
    for (const auto& child : e.children())
        Walk(*child, alpha, clip);
}

void TreeRenderer::DrawImage(const Element& e, const Image& image, SDL_Color color) {
    SDL_Texture* texture = nullptr;
    if (image.sprite) {
        texture = TextureFor(image.sprite);
        if (!texture) return;  // a sprite without pixels draws nothing rather than a coloured block
    }
    Vec2 c[4];
    e.ScreenCorners(c);
    Frame f{c[0], c[1] - c[0], c[3] - c[0]};

    const Vec2 size = e.size();
    const bool envelops = image.envelope && image.type == Image::Type::Simple;
    const bool keepsAspect = (image.preserveAspect || envelops) && image.sprite &&
                             image.type != Image::Type::Sliced && size.x > 0 && size.y > 0 &&
                             image.sprite->width() > 0 && image.sprite->height() > 0;
    // The part of the picture drawn: all of it, or its middle when it envelops the rect.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (keepsAspect) {
        const float aspect =
            static_cast<float>(image.sprite->width()) / static_cast<float>(image.sprite->height());
        // The share of the rect's width and height that the picture takes when it fits inside, centred.
        float w = 1, h = 1;
        if (size.x / size.y > aspect)
            w = size.y * aspect / size.x;
        else
            h = size.x / aspect / size.y;
        if (envelops) {
            // Grown until it covers the rect, the picture shows that same share of its height (or width).
            v0 = (1 - w) / 2, v1 = 1 - v0;
            u0 = (1 - h) / 2, u1 = 1 - u0;
        } else {
            f = {f.At((1 - w) / 2, (1 - h) / 2), f.du * w, f.dv * h};
        }
    }

    switch (image.type) {
        case Image::Type::Simple:
            PictureQuad(texture, f, u0, v0, u1, v1, color);
            break;
        case Image::Type::Sliced:
            if (texture && image.border > 0)
                DrawSliced(f, size, image, texture, color);
            else
                Quad(texture, f, 0, 0, 1, 1, color);
            break;
        case Image::Type::Filled:
            DrawFilled(f, image, texture, color);
            break;
    }
}

void TreeRenderer::DrawSliced(const Frame& f, Vec2 localSize, const Image& image, SDL_Texture* texture,
                              SDL_Color color) {
    if (localSize.x <= 0 || localSize.y <= 0) return;
    // Corners keep their size in canvas units; a rect too small for two corners shrinks them to fit.
    const float fx = std::min(image.border, localSize.x / 2) / localSize.x;
    const float fy = std::min(image.border, localSize.y / 2) / localSize.y;
    const float tx = std::min(image.border / static_cast<float>(image.sprite->width()), 0.5f);
    const float ty = std::min(image.border / static_cast<float>(image.sprite->height()), 0.5f);
    const float xs[4] = {0, fx, 1 - fx, 1}, ys[4] = {0, fy, 1 - fy, 1};
    const float us[4] = {0, tx, 1 - tx, 1}, vs[4] = {1, 1 - ty, ty, 0};  // texture v runs downwards

    const int first = static_cast<int>(vertices_.size());
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            Vertex(f.At(xs[col], ys[row]), us[col], vs[row], color);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int ll = first + row * 4 + col;
            Triangle(texture, ll, ll + 1, ll + 5);
            Triangle(texture, ll, ll + 5, ll + 4);
        }
}

void TreeRenderer::DrawFilled(const Frame& f, const Image& image, SDL_Texture* texture, SDL_Color color) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            if (image.fillOrigin == 1)
                Quad(texture, f, 1 - amount, 0, 1, 1, color);
            else
                Quad(texture, f, 0, 0, amount, 1, color);
            break;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1)
                Quad(texture, f, 0, 1 - amount, 1, 1, color);
            else
                Quad(texture, f, 0, 0, 1, amount, color);
            break;
        case Image::FillMethod::Radial360:
            if (amount >= 1)
                Quad(texture, f, 0, 0, 1, 1, color);
            else
                DrawRadial(f, image, texture, color);
            break;
    }
}

// A fan from the centre sweeping fillAmount of a turn from the origin's edge; angles are in the rect's
// unit square with v up, so clockwise on screen is a falling angle.
void TreeRenderer::DrawRadial(const Frame& f, const Image& image, SDL_Texture* texture, SDL_Color color) {
    constexpr float kQuarter = 1.57079632679f, kTurn = 4 * kQuarter;
    static constexpr float kStart[4] = {-kQuarter, 0, kQuarter, 2 * kQuarter};  // bottom, right, top, left
    const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = std::clamp(image.fillAmount, 0.0f, 1.0f) * kTurn;

    // The sweep's edge points: its two ends and the rect corners it passes. Every origin is the middle of
    // an edge, so the corners come at an eighth of a turn and then every quarter.
    float stops[6];
    int count = 0;
    stops[count++] = 0;
    for (float corner = kQuarter / 2; corner < sweep && count < 5; corner += kQuarter)
        stops[count++] = corner;
    stops[count++] = sweep;

    const int centre = Vertex(f.At(0.5f, 0.5f), 0.5f, 0.5f, color);
    int previous = -1;
    for (int k = 0; k < count; ++k) {
        const Vec2 p = SquareEdge(start + direction * stops[k]);
        const int v = Vertex(f.At(p.x, p.y), p.x, 1 - p.y, color);
        if (previous >= 0) Triangle(texture, centre, previous, v);
        previous = v;
    }
}

void TreeRenderer::DrawText(const Element& e, const Text& text, SDL_Color color) {
    const Affine& map = e.toScreen();
    const Vec2 scale{Length(map.axisX), Length(map.axisY)};
    if (scale.x <= 0 || scale.y <= 0) return;
    const TextTexture& t = TextureFor(text, scale, text.wrap ? e.size().x : 0);
    if (!t.texture) return;

    // The block of lines, in local units, placed in the rect by the alignment; it may overflow the rect.
    const Rect r = e.LocalRect();
    const float w = t.localSize.x, h = t.localSize.y;
    const int column = static_cast<int>(text.align) % 3, row = static_cast<int>(text.align) / 3;
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    Frame f{map.Apply({x, y}), map.axisX * w, map.axisY * h};
    // Unrotated text lands on whole pixels so glyphs are copied one to one, not resampled.
    if (map.axisX.y == 0 && map.axisY.x == 0) {
        const Vec2 topLeft = f.At(0, 1);
        f.origin = f.origin + Vec2{std::round(topLeft.x) - topLeft.x, std::round(topLeft.y) - topLeft.y};
    }
    Quad(t.texture, f, 0, 0, 1, 1, color);
}

void TreeRenderer::Quad(SDL_Texture* texture, const Frame& f, float u0, float v0, float u1, float v1,
                        SDL_Color color) {
    PictureQuad(texture, {f.At(u0, v0), f.du * (u1 - u0), f.dv * (v1 - v0)}, u0, v0, u1, v1, color);
}

void TreeRenderer::PictureQuad(SDL_Texture* texture, const Frame& f, float u0, float v0, float u1, float v1,
                               SDL_Color color) {
    const int a = Vertex(f.At(0, 0), u0, 1 - v0, color);
    const int b = Vertex(f.At(1, 0), u1, 1 - v0, color);
    const int c = Vertex(f.At(1, 1), u1, 1 - v1, color);
    const int d = Vertex(f.At(0, 1), u0, 1 - v1, color);
    Triangle(texture, a, b, c);
    Triangle(texture, a, c, d);
}

int TreeRenderer::Vertex(Vec2 position, float u, float v, SDL_Color color) {
    vertices_.push_back({{position.x, position.y}, color, {u, v}});
    return static_cast<int>(vertices_.size()) - 1;
}

void TreeRenderer::Triangle(SDL_Texture* texture, int a, int b, int c) {
    if (batches_.empty() || batches_.back().texture != texture || !SameClip(batches_.back().clip, clip_))
        batches_.push_back({texture, clip_, static_cast<int>(indices_.size()), 0});
    indices_.insert(indices_.end(), {a, b, c});
    batches_.back().indexCount += 3;
}

SDL_Texture* TreeRenderer::TextureFor(const std::shared_ptr<Sprite>& sprite) {
    SpriteTexture& entry = sprites_[sprite.get()];
    entry.lastUsed = frame_;
    const bool sameSprite = !entry.owner.owner_before(sprite) && !sprite.owner_before(entry.owner);
    if (entry.texture && sameSprite && entry.version == sprite->version()) return entry.texture;

    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    entry.owner = sprite;
    entry.version = sprite->version();
    if (!sprite->surface()) return nullptr;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, sprite->surface());
    ++texturesMade_;
    if (!entry.texture) {
        SDL_Log("picture \"%s\" not uploaded: %s", sprite->name().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return entry.texture;
}

const TreeRenderer::TextTexture& TreeRenderer::TextureFor(const Text& text, Vec2 scale, float wrapLocal) {
    TextTexture& entry = texts_[&text];
    entry.lastUsed = frame_;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale.y)));
    const ScriptHint hint = HintFor(text.lang);
    const TextAlign align = text.align;
    const bool sameText = entry.version == text.version() && entry.fontSize == text.fontSize &&
                          entry.wrapLocal == wrapLocal && entry.style.bold == text.bold &&
                          entry.style.align == align && entry.style.lineSpacing == text.lineSpacing &&
                          entry.hint == hint && entry.style.pixelSize > 0 && entry.text == text.text();
    if (sameText) {
        if (pixelSize == entry.style.pixelSize) return entry;
        // While a scale animation shrinks the text, the sharper texture it has is drawn smaller; it is drawn
        // anew at its own size once the size holds still, or when it would be enlarged or shrunk past half.
        entry.steadyFrames = pixelSize == entry.lastRequest ? entry.steadyFrames + 1 : 0;
        entry.lastRequest = pixelSize;
        const bool shrinking = pixelSize < entry.style.pixelSize && 2 * pixelSize >= entry.style.pixelSize;
        if (shrinking && entry.steadyFrames < kSettleFrames) return entry;
    }

    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    entry.text = text.text();
    entry.version = text.version();
    entry.fontSize = text.fontSize;
    entry.wrapLocal = wrapLocal;
    const int wrapWidth = wrapLocal > 0 ? std::max(1, static_cast<int>(std::lround(wrapLocal * scale.x))) : 0;
    entry.style = TextStyle{pixelSize, text.bold, wrapWidth, align, text.lineSpacing};
    entry.hint = hint;
    entry.localSize = {};
    entry.lastRequest = pixelSize;
    entry.steadyFrames = 0;

    // A text that names no language follows the UI's, looked up only when it is drawn anew: a change of
    // language changes the captions too.
    const ScriptHint face = text.lang.empty() ? HintFor(System::GetSystemLanguage()) : hint;
    SDL_Surface* surface = TextRenderer::Get().Render(text.text(), entry.style, face);
    if (!surface) return entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ++texturesMade_;
    entry.localSize = {static_cast<float>(surface->w) / scale.x, static_cast<float>(surface->h) / scale.y};
    SDL_FreeSurface(surface);
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    return entry;
}

void TreeRenderer::ForgetUnused() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.owner.expired() || frame_ - it->second.lastUsed > kForgetAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qv::sdl
