#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/animator.h"
#include "platform/sdl/outline.h"
#include "platform/system.h"

namespace qv::sdl {

namespace {

// Textures not drawn for this many frames are freed when their picture can upload them again from pixels it
// holds; the sweep itself runs every kSweepFrames.
constexpr long kForgetAfterFrames = 600;
constexpr long kSweepFrames = 120;
// Textures of large pictures that can read their files again (a background, a chapter's picture) are kept,
// unshown, up to this many bytes together; those of smaller pictures (a popup's) always are. A picture is
// large by its own size, whatever the size its texture is kept at.
constexpr size_t kLargePictureBytes = 512u << 10;
constexpr size_t kUnusedLargeTextureBytes = 2u << 20;
// Frames a shrunken text's size must hold before it is drawn anew at that size, and frames a picture's drawn
// size must hold before a copy fitted to it is made (a tile scaled by a tween never gets one).
constexpr int kSettleFrames = 30;
// How much larger than its texture a text animating towards its end size may be shown.
constexpr float kMostEnlarged = 1.1f;
// A picture drawn at less than this share of its size is kept at the size it is drawn at, while it is
// drawn at the same place within a pixel, to this part of a pixel.
constexpr float kLargestKeptShare = 0.9f;
constexpr float kSamePlace = 1.0f / 64;
// A text field's caret: its width and, in an empty field, its height, as shares of the font size.
constexpr float kCaretWidth = 0.08f, kCaretLine = 1.25f;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToColor(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

constexpr SDL_FRect kWholeTexture{0, 0, 1, 1};

// Sets where the quads drawn while it lives take their picture from, and puts the old place back.
class UvScope {
  public:
    UvScope(SDL_FRect& uv, SDL_FRect now) : uv_(uv), saved_(uv) { uv_ = now; }
    ~UvScope() { uv_ = saved_; }
    UvScope(const UvScope&) = delete;
    UvScope& operator=(const UvScope&) = delete;

  private:
    SDL_FRect& uv_;
    SDL_FRect saved_;
};

// The fraction of a texture `size` texels long where texel `texel` begins. SDL's software renderer turns an
// upright quad's fractions back into whole texels by truncating: the fraction is the smallest float that
// comes back as `texel`, not one a rounding error below it.
float TexelEdge(int texel, int size) {
    float f = static_cast<float>(texel) / static_cast<float>(size);
    while (f * static_cast<float>(size) < static_cast<float>(texel))
        f = std::nextafter(f, 2.0f);
    return f;
}

bool AllOpaque(SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Moves an upright frame so that its top-left corner lands on a whole pixel and its texels are copied one
// to one.
void OnWholePixels(Vec2& origin, Vec2 du, Vec2 dv) {
    if (du.y != 0 || dv.x != 0) return;
    const Vec2 topLeft = origin + dv;
    origin = origin + Vec2{std::round(topLeft.x) - topLeft.x, std::round(topLeft.y) - topLeft.y};
}

// How far into its pixel a point lies, each way.
Vec2 InPixel(Vec2 p) {
    return {p.x - std::floor(p.x), p.y - std::floor(p.y)};
}

// The screen pixels a rect at `topLeft` of `size` fills: those whose centres lie inside it, as a rasteriser
// fills them.
SDL_Rect CoveredPixels(Vec2 topLeft, Vec2 size) {
    const int x0 = static_cast<int>(std::ceil(topLeft.x - 0.5f));
    const int y0 = static_cast<int>(std::ceil(topLeft.y - 0.5f));
    return {x0, y0, static_cast<int>(std::ceil(topLeft.x + size.x - 0.5f)) - x0,
            static_cast<int>(std::ceil(topLeft.y + size.y - 0.5f)) - y0};
}

// The pixels `covered` of the picture's part `part` (fractions, v down) drawn in a rect at `topLeft` of
// `size`, each the picture sampled at the pixel's centre between its four nearest texels, the edges clamped:
// what a GPU's linear filtering draws there. Copied one to one, they show what drawing the whole picture
// showed.
SDL_Surface* SampledAsDrawn(SDL_Surface* argb, SDL_FRect part, Vec2 topLeft, Vec2 size, SDL_Rect covered) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, covered.w, covered.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const float w = static_cast<float>(argb->w), h = static_cast<float>(argb->h);
    const float sx = part.w * w / size.x, sy = part.h * h / size.y;
    const auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, argb->w - 1), y = std::clamp(y, 0, argb->h - 1);
        return static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
    };
    for (int j = 0; j < covered.h; ++j) {
        const float t = part.y * h + (static_cast<float>(covered.y + j) + 0.5f - topLeft.y) * sy - 0.5f;
        const int y = static_cast<int>(std::floor(t));
        const float fy = t - static_cast<float>(y);
        auto* row = static_cast<Uint32*>(out->pixels) + j * (out->pitch / 4);
        for (int i = 0; i < covered.w; ++i) {
            const float s = part.x * w + (static_cast<float>(covered.x + i) + 0.5f - topLeft.x) * sx - 0.5f;
            const int x = static_cast<int>(std::floor(s));
            const float fx = s - static_cast<float>(x);
            const Uint32 p00 = texel(x, y), p10 = texel(x + 1, y), p01 = texel(x, y + 1),
                         p11 = texel(x + 1, y + 1);
            Uint32 pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto c = [shift](Uint32 p) { return static_cast<float>((p >> shift) & 0xFF); };
                const float top = c(p00) + (c(p10) - c(p00)) * fx, bottom = c(p01) + (c(p11) - c(p01)) * fx;
                pixel |= static_cast<Uint32>(std::lround(top + (bottom - top) * fy)) << shift;
            }
            row[i] = pixel;
        }
    }
    return out;
}

size_t TextureBytes(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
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

// A text that names no language follows the UI's, looked up only when it is drawn: a change of language
// changes the captions too.
ScriptHint FaceFor(const Text& text) {
    return text.lang.empty() ? HintFor(System::GetSystemLanguage()) : HintFor(text.lang);
}

}  // namespace

void PrepareText(const Text& text, Vec2 scale, Vec2 localSize, TextRenderer& fonts) {
    if (scale.x <= 0 || scale.y <= 0) return;
    // Wrapped as it will be: a word on a line of its own may take another font than it does inside a run.
    SDL_FreeSurface(fonts.Render(text.text(), StyleFor(text, scale, localSize), FaceFor(text)));
}

SDL_Surface* ShrunkToCover(SDL_Surface* argb, SDL_FPoint screen) {
    if (screen.x <= 0 || screen.y <= 0 || argb->w <= screen.x || argb->h <= screen.y) return nullptr;
    const float scale =
        std::max(screen.x / static_cast<float>(argb->w), screen.y / static_cast<float>(argb->h));
    const int w = static_cast<int>(std::ceil(static_cast<float>(argb->w) * scale));
    const int h = static_cast<int>(std::ceil(static_cast<float>(argb->h) * scale));
    SDL_Surface* shrunk = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shrunk && SDL_SoftStretchLinear(argb, nullptr, shrunk, nullptr) == 0) return shrunk;
    SDL_FreeSurface(shrunk);
    return nullptr;
}

bool TreeRenderer::SameFit(const Fitted& a, const Fitted& b) {
    return a.size.x == b.size.x && a.size.y == b.size.y && SDL_RectEquals(&a.part, &b.part) &&
           SameColor(a.color, b.color);
}

TreeRenderer::TreeRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

TreeRenderer::~TreeRenderer() {
    FreeRetired();
    for (auto& [sprite, entry] : sprites_)
        Destroy(entry);
    for (auto& [text, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void TreeRenderer::BuildDrawList(const std::vector<Element*>& roots, Vec2 screen) {
    FreeRetired();  // a list built and never sent (headless) lets them go with it
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    outlined_.clear();
    due_.clear();
    screen_ = screen;
    ++frame_;
    for (Element* root : roots) {
        // A camera's background covers the whole screen, under everything the camera shows.
        const Camera* camera = root->camera();
        if (camera && root->activeSelf() && camera->backgroundColor.a > 0 && root->groupAlpha > 0) {
            clip_ = {};
            const Frame whole{{0, screen.y}, {screen.x, 0}, {0, -screen.y}};
            Quad(nullptr, whole, 0, 0, 1, 1, ToColor(camera->backgroundColor, root->groupAlpha));
        }
        Walk(*root, 1.0f, SDL_Rect{}, {1, 1});
    }
    ForgetDead();
    if (frame_ % kSweepFrames == 0) ForgetUnused();
}

void TreeRenderer::Submit() {
    // The list as built is what the next frame's is compared with; the hidden pictures go from what is sent.
    // Assigned field by field, so the copies reuse the buffers the last frame's took.
    submitted_.vertices = vertices_;
    submitted_.indices = indices_;
    submitted_.batches = batches_;
    submitted_.texturesMade = texturesMade_;
    submitted_.any = true;
    MakeDueFits();
    DropHidden();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect current{};
    for (const Batch& b : batches_) {
        if (!SDL_RectEquals(&b.clip, &current)) {
            SDL_RenderSetClipRect(renderer_, b.clip.w ? &b.clip : nullptr);
            current = b.clip;
        }
        // An opaque picture is copied, not blended (a whole-screen background costs a software renderer a
        // plain copy instead of a blend per pixel); faded, it blends for that draw.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        const bool blendOpaque = b.translucent && b.texture &&
                                 SDL_GetTextureBlendMode(b.texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
        if (blendOpaque) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, b.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data() + b.firstIndex, b.indexCount);
        if (blendOpaque) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    FreeRetired();
}

SDL_Point TreeRenderer::TextureSize(const Sprite& sprite) const {
    SDL_Point size{};
    if (const auto it = sprites_.find(&sprite); it != sprites_.end() && it->second.texture)
        SDL_QueryTexture(it->second.texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}

bool TreeRenderer::SameAsSubmitted() const {
    // SDL_Vertex is floats and bytes without padding, so equal bytes are equal values.
    static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));
    const auto sameBatch = [](const Batch& a, const Batch& b) {
        return a.texture == b.texture && SDL_RectEquals(&a.clip, &b.clip) && a.firstIndex == b.firstIndex &&
               a.indexCount == b.indexCount && a.translucent == b.translucent;
    };
    const Submitted& s = submitted_;
    return s.any && s.texturesMade == texturesMade_ && s.indices == indices_ &&
           s.vertices.size() == vertices_.size() &&
           (vertices_.empty() ||
            std::memcmp(s.vertices.data(), vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0) &&
           std::equal(s.batches.begin(), s.batches.end(), batches_.begin(), batches_.end(), sameBatch);
}

// clip.w == 0 means unclipped; an empty clip never gets here, so it cannot be mistaken for none.
void TreeRenderer::Walk(Element& e, float alpha, SDL_Rect clip, Vec2 settle) {
    if (!e.activeSelf()) return;
    alpha *= e.groupAlpha;
    if (alpha <= 0) return;
    clip_ = clip;
    if (const Animator* animator = e.animator()) {
        const Vec2 end = animator->EndScale(), now = e.localScale;
        settle = settle * Vec2{now.x != 0 ? end.x / now.x : 1, now.y != 0 ? end.y / now.y : 1};
    }

    // Most shown elements only hold others; their colour is not worked out.
    const Image* image = e.image();
    const Text* text = e.text();
    if (image || text) {
        const SDL_Color color = ToColor(e.color, alpha);
        if (color.a > 0) {
            if (image) DrawImage(e, *image, color, settle);
            if (text) DrawText(e, *text, color, settle);
        }
    }

    // A scroll view or a mask shows what lies under it only inside its own rect.
    if (e.clipsChildren()) {
        const SDL_Rect bounds = PixelBounds(e.ScreenBounds());
        if (bounds.w <= 0 || bounds.h <= 0) return;
        if (clip.w == 0)
            clip = bounds;
        else if (!SDL_IntersectRect(&clip, &bounds, &clip))
            return;
    }
    for (size_t i = 0; i < e.childCount(); ++i)
        if (e.childActiveSelf(i)) Walk(*e.child(i), alpha, clip, settle);
}

void TreeRenderer::DrawImage(const Element& e, const Image& image, SDL_Color color, Vec2 settle) {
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
    bool keptPart = false;  // the texture holds just that part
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

    SpriteTexture* entry = nullptr;
    SDL_Texture* texture = nullptr;
    if (image.sprite) {
        // Only a picture drawn upright may be kept at the pixels it covers; a scale animation shows it
        // larger on its way.
        const bool upright = f.du.y == 0 && f.dv.x == 0 && f.du.x > 0 && f.dv.y < 0;
        const bool mayKeep = image.type == Image::Type::Simple && upright && settle.x == 1 && settle.y == 1;
        const Shown shown{f, {u0, 1 - v1, u1 - u0, v1 - v0}};
        entry = TextureFor(image.sprite, false, mayKeep ? &shown : nullptr);
        if (!entry) return;  // a sprite without pixels draws nothing rather than a coloured block
        texture = entry->texture;
        if (entry->kept.x > 0) {
            // Its texels are the pixels it covers, its part of the picture, copied one to one.
            const SDL_Rect px = CoveredPixels(f.At(0, 1), {f.du.x, -f.dv.y});
            const float w = static_cast<float>(entry->kept.x), h = static_cast<float>(entry->kept.y);
            f = {{static_cast<float>(px.x), static_cast<float>(px.y) + h}, {w, 0}, {0, -h}};
            keptPart = true;
        }
    }
    const UvScope picture(uv_, entry ? entry->uv : kWholeTexture);

    switch (image.type) {
        case Image::Type::Simple: {
            // An opaque picture over the whole screen hides everything drawn before it (the board parked
            // under the menu): that is dropped rather than rasterised.
            const bool opaque = (!entry || entry->opaque) && color.a == 255 && clip_.w == 0;
            if (opaque && f.du.y == 0 && f.dv.x == 0) {
                const Vec2 a = f.At(0, 1), b = f.At(1, 0);
                if (std::min(a.x, b.x) <= 0 && std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= screen_.x &&
                    std::max(a.y, b.y) >= screen_.y) {
                    vertices_.clear();
                    indices_.clear();
                    batches_.clear();
                    outlined_.clear();
                }
            }
            const int before = static_cast<int>(indices_.size());
            if (keptPart)
                PictureQuad(texture, f, 0, 0, 1, 1, color);
            else if (!entry || !DrawFitted(image.sprite.get(), *entry, f, u0, v0, u1, v1, color))
                PictureQuad(texture, f, u0, v0, u1, v1, color);
            const int sent = static_cast<int>(indices_.size()) - before;
            // Only a whole picture has its outline where its rect is.
            const bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
            if (entry && entry->outline && whole && sent > 0)
                outlined_.push_back({entry->outline, f, clip_, color.a == 255, before, sent});
            break;
        }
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

void TreeRenderer::DrawText(const Element& e, const Text& text, SDL_Color color, Vec2 settle) {
    const Affine& map = e.toScreen();
    const Vec2 scale{Length(map.axisX), Length(map.axisY)};
    if (scale.x <= 0 || scale.y <= 0) return;
    // A text that grows with its popup is drawn once at the size it grows to and shown smaller on the way:
    // drawing it anew at each frame's size cost milliseconds a frame. That size is the one the running
    // scale animations leave at their end, known exactly from their last frame; a popup's brief overshoot
    // past it enlarges the texture by a few percent, too little to blur. A text that shrinks to its end by
    // more than that (a stamp) is drawn at its size now, and shrinking reuses it as for any text.
    const bool settlesLarger = settle.x * kMostEnlarged >= 1 && settle.y * kMostEnlarged >= 1;
    const TextTexture& t = TextureFor(text, settlesLarger ? scale * settle : scale, e.size());
    if (!t.texture && !text.caret) return;

    // The block of lines, in local units, placed in the rect by the alignment; it may overflow the rect.
    // An empty field's caret stands in a block one line high.
    const Rect r = e.LocalRect();
    const float w = t.localSize.x, h = t.texture ? t.localSize.y : text.fontSize * kCaretLine;
    const int column = static_cast<int>(text.align) % 3, row = static_cast<int>(text.align) / 3;
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    Frame f{map.Apply({x, y}), map.axisX * w, map.axisY * h};
    // Unrotated text lands on whole pixels so glyphs are copied one to one, not resampled.
    OnWholePixels(f.origin, f.du, f.dv);
    if (t.texture) Quad(t.texture, f, 0, 0, 1, 1, color);
    if (t.texture && text.underlineFrom < text.text().size()) {
        // The part before the composition measured at the size the whole line was drawn at.
        TextStyle whole = t.style;
        whole.pixelSize = TextRenderer::Get().FittedPixelSize(text.text(), t.style, FaceFor(text));
        whole.fitWidth = whole.fitHeight = 0;
        const std::string_view before = std::string_view(text.text()).substr(0, text.underlineFrom);
        const float from =
            static_cast<float>(TextRenderer::Get().Measure(before, whole, FaceFor(text)).first) /
            (scale.x * (settlesLarger ? settle.x : 1));
        const float line = std::max(text.fontSize * kCaretWidth * 0.75f, 1 / scale.y);
        Quad(nullptr, {map.Apply({x + from, y}), map.axisX * (w - from), map.axisY * line}, 0, 0, 1, 1,
             color);
    }
    if (text.caret) {
        // A bar the text's height just after its end, at least a pixel wide.
        const float bar = std::max(text.fontSize * kCaretWidth, 1 / scale.x);
        const float gap = bar;
        Quad(nullptr, {map.Apply({x + w + gap, y}), map.axisX * bar, map.axisY * h}, 0, 0, 1, 1, color);
    }
}

void TreeRenderer::Quad(SDL_Texture* texture, const Frame& f, float u0, float v0, float u1, float v1,
                        SDL_Color color) {
    PictureQuad(texture, {f.At(u0, v0), f.du * (u1 - u0), f.dv * (v1 - v0)}, u0, v0, u1, v1, color);
}

void TreeRenderer::PictureQuad(SDL_Texture* texture, const Frame& f, float u0, float v0, float u1, float v1,
                               SDL_Color color) {
    // Nothing is sent for a quad wholly off the screen or outside its clip.
    const Vec2 p[4] = {f.At(0, 0), f.At(1, 0), f.At(1, 1), f.At(0, 1)};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    const SDL_FRect view = clip_.w ? SDL_FRect{static_cast<float>(clip_.x), static_cast<float>(clip_.y),
                                               static_cast<float>(clip_.w), static_cast<float>(clip_.h)}
                                   : SDL_FRect{0, 0, screen_.x, screen_.y};
    if (x1 <= view.x || y1 <= view.y || x0 >= view.x + view.w || y0 >= view.y + view.h) return;
    const int a = Vertex(f.At(0, 0), u0, 1 - v0, color);
    const int b = Vertex(f.At(1, 0), u1, 1 - v0, color);
    const int c = Vertex(f.At(1, 1), u1, 1 - v1, color);
    const int d = Vertex(f.At(0, 1), u0, 1 - v1, color);
    // SDL's software renderer copies two triangles as one rect, far faster than it fills triangles, when
    // they come as top-left, top-right, bottom-right and top-left, bottom-right, bottom-left. Only an
    // upright quad may come so: mirrored, its picture's part would read backwards.
    const bool upright = f.du.y == 0 && f.dv.x == 0 && f.du.x > 0 && f.dv.y < 0;
    if (upright) {
        Triangle(texture, d, c, b);
        Triangle(texture, d, b, a);
    } else {
        Triangle(texture, a, b, c);
        Triangle(texture, a, c, d);
    }
}

int TreeRenderer::Vertex(Vec2 position, float u, float v, SDL_Color color) {
    // Weighted so the picture's edges (u or v exactly 0 or 1) land exactly on its part's edges.
    const float x = (1 - u) * uv_.x + u * (uv_.x + uv_.w), y = (1 - v) * uv_.y + v * (uv_.y + uv_.h);
    vertices_.push_back({{position.x, position.y}, color, {x, y}});
    return static_cast<int>(vertices_.size()) - 1;
}

void TreeRenderer::Triangle(SDL_Texture* texture, int a, int b, int c) {
    if (batches_.empty() || batches_.back().texture != texture ||
        !SDL_RectEquals(&batches_.back().clip, &clip_))
        batches_.push_back({texture, clip_, static_cast<int>(indices_.size()), 0});
    indices_.insert(indices_.end(), {a, b, c});
    batches_.back().indexCount += 3;
    for (int v : {a, b, c})
        if (vertices_[static_cast<size_t>(v)].color.a < 255) batches_.back().translucent = true;
}

TreeRenderer::SpriteTexture* TreeRenderer::TextureFor(const std::shared_ptr<Sprite>& sprite, bool asSheet,
                                                      const Shown* shown) {
    if (sprite->sheet()) return RegionTextureFor(sprite);
    SpriteTexture& entry = sprites_[sprite.get()];
    // Drawn already in this frame (the same picture at another place): the list holds its texture.
    const bool listed = entry.lastUsed == frame_;
    entry.lastUsed = frame_;
    const bool sameSprite = !entry.owner.owner_before(sprite) && !sprite.owner_before(entry.owner);
    // A texture shrunk for a smaller screen is made again, from the file, for a larger one.
    const bool outgrown =
        entry.shrunkFor.x > 0 && (screen_.x > entry.shrunkFor.x || screen_.y > entry.shrunkFor.y);
    // Where it will be drawn: the pixels it covers, when it is drawn smaller than its own size.
    SDL_Rect covered{};
    const Frame* shownIn = shown ? &shown->frame : nullptr;
    if (shownIn) {
        covered = CoveredPixels(shownIn->At(0, 1), {shownIn->du.x, -shownIn->dv.y});
        const bool smaller = covered.w < sprite->width() * shown->part.w * kLargestKeptShare &&
                             covered.h < sprite->height() * shown->part.h * kLargestKeptShare;
        if (!smaller || covered.w <= 0 || covered.h <= 0) covered = {};
    }
    // One kept at the pixels it covered is made again, at its full size, when drawn at another size, or
    // moved by a part of a pixel, which would sample the picture elsewhere.
    const auto moved = [&] {
        const Vec2 at = InPixel(shownIn->At(0, 1));
        return std::abs(at.x - entry.keptAt.x) > kSamePlace || std::abs(at.y - entry.keptAt.y) > kSamePlace;
    };
    const bool resized =
        entry.kept.x > 0 && (covered.w != entry.kept.x || covered.h != entry.kept.y || moved());
    if (resized) entry.keepsFull = true;
    if (entry.texture && sameSprite && entry.version == sprite->version() && !outgrown && !resized)
        return &entry;

    const bool keepsFull = entry.keepsFull && sameSprite;
    if (listed) {
        Retire(entry);
    } else {
        Destroy(entry);
    }
    entry = SpriteTexture{};
    entry.keepsFull = keepsFull;
    entry.lastUsed = frame_;
    entry.owner = sprite;
    entry.version = sprite->version();
    SDL_Surface* pixels = sprite->surface();
    if (!pixels) return nullptr;
    // A picture larger than the screen both ways (a background) is never shown at more pixels than the
    // screen has, so on a renderer that draws at once from its textures it is uploaded at the size that
    // covers the screen: a third of the memory for the walls, which llvmpipe keeps in system memory. A
    // software renderer draws fitted copies made from the whole picture instead, and a sheet's regions need
    // its pixels where they are.
    SDL_Surface* shrunk = software_ || asSheet ? nullptr : ShrunkToCover(pixels, {screen_.x, screen_.y});
    if (shrunk) {
        entry.shrunkFor = {screen_.x, screen_.y};
    } else if (!software_ && !asSheet && !entry.keepsFull && covered.w > 0) {
        // Drawn smaller than its own size, the picture is uploaded as the pixels it shows there.
        shrunk =
            SampledAsDrawn(pixels, shown->part, shownIn->At(0, 1), {shownIn->du.x, -shownIn->dv.y}, covered);
        if (shrunk) entry.kept = {covered.w, covered.h}, entry.keptAt = InPixel(shownIn->At(0, 1));
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer_, shrunk ? shrunk : pixels);
    SDL_FreeSurface(shrunk);
    ++texturesMade_;
    if (!entry.texture) {
        SDL_Log("picture \"%s\" not uploaded: %s", sprite->name().c_str(), SDL_GetError());
        return nullptr;
    }
    entry.cell = {0, 0, pixels->w, pixels->h};
    entry.opaque = AllOpaque(pixels);
    if (entry.opaque && !asSheet) {
        entry.outline = SolidOutline(pixels->w, pixels->h);
    } else {
        std::vector<Uint8> alpha = AlphaOf(pixels);
        entry.outline = OutlineOf(alpha, pixels->w, entry.cell);
        if (asSheet) entry.alpha = std::move(alpha);
    }
    sprite->ReleasePixels();  // the texture holds them now
    SDL_SetTextureBlendMode(entry.texture, entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, entry.kept.x > 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return &entry;
}

// A region draws from its sheet's texture, so the faces of a skin go out in one batch; its own entry holds
// where it lies there and its fitted copy. A region counts as see-through (the sheet's padding is).
TreeRenderer::SpriteTexture* TreeRenderer::RegionTextureFor(const std::shared_ptr<Sprite>& region) {
    const SpriteTexture* sheet = TextureFor(region->sheet(), true);
    SpriteTexture& entry = sprites_[region.get()];
    entry.lastUsed = frame_;
    if (!sheet) return nullptr;
    const bool sameSprite = !entry.owner.owner_before(region) && !region.owner_before(entry.owner);
    if (sameSprite && entry.texture == sheet->texture && entry.version == sheet->version) return &entry;

    Destroy(entry);
    entry = SpriteTexture{};
    entry.lastUsed = frame_;
    entry.owner = region;
    entry.texture = sheet->texture;
    entry.borrowed = true;
    entry.version = sheet->version;
    const SheetGrid::Cell c = region->cell();
    entry.cell = {c.x, c.y, c.w, c.h};
    if (!sheet->alpha.empty()) entry.outline = OutlineOf(sheet->alpha, sheet->cell.w, entry.cell);
    const float x0 = TexelEdge(c.x, sheet->cell.w), y0 = TexelEdge(c.y, sheet->cell.h);
    entry.uv = {x0, y0, TexelEdge(c.x + c.w, sheet->cell.w) - x0, TexelEdge(c.y + c.h, sheet->cell.h) - y0};
    return &entry;
}

bool TreeRenderer::DrawFitted(const Sprite* key, SpriteTexture& entry, const Frame& f, float u0, float v0,
                              float u1, float v1, SDL_Color color) {
    // Only upright, unmirrored pictures on a renderer that resamples on the CPU.
    if (!software_ || f.du.y != 0 || f.dv.x != 0 || f.du.x <= 0 || f.dv.y >= 0) return false;
    const SDL_Point size{static_cast<int>(std::lround(f.du.x)), static_cast<int>(std::lround(-f.dv.y))};
    const SDL_Rect& cell = entry.cell;
    const int w = cell.w, h = cell.h;
    // The part in the texture's whole pixels (texture v runs downwards): the copy is made once, so a part of
    // a pixel more or less at its edges goes unseen.
    const int px0 = static_cast<int>(std::lround(u0 * w)), px1 = static_cast<int>(std::lround(u1 * w));
    const int py0 = static_cast<int>(std::lround((1 - v1) * h)),
              py1 = static_cast<int>(std::lround((1 - v0) * h));
    const SDL_Rect part{cell.x + px0, cell.y + py0, px1 - px0, py1 - py0};
    const bool asItIs = size.x == w && size.y == h && part.w == w && part.h == h &&
                        SameColor(color, SDL_Color{255, 255, 255, 255});
    if (size.x <= 0 || size.y <= 0 || asItIs) return false;

    const Fitted want{nullptr, size, part, color};
    Fitted& fitted = entry.fitted;
    if (!fitted.texture || !SameFit(fitted, want)) {
        if (!SameFit(entry.wanted, want)) {
            entry.wanted = want;
            entry.wantedFrames = 0;
        }
        if (entry.wantedLast != frame_) ++entry.wantedFrames, entry.wantedLast = frame_;
        // Made when the frame is sent, so a draw list that is only built (a headless frame) costs nothing.
        if (entry.wantedFrames >= kSettleFrames && entry.dueFrame != frame_) {
            entry.dueFrame = frame_;
            due_.push_back(key);
        }
        return false;
    }
    // On whole pixels, so the copy lands one to one.
    const Vec2 topLeft = f.At(0, 1);
    const float left = std::round(topLeft.x), top = std::round(topLeft.y);
    const Frame exact{{left, top + static_cast<float>(size.y)},
                      {static_cast<float>(size.x), 0},
                      {0, -static_cast<float>(size.y)}};
    const UvScope whole(uv_, kWholeTexture);  // the copy is a texture of its own
    PictureQuad(fitted.texture, exact, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
    return true;
}

void TreeRenderer::MakeDueFits() {
    for (const Sprite* key : due_) {
        const auto it = sprites_.find(key);
        if (it == sprites_.end() || !it->second.texture) continue;
        SpriteTexture& entry = it->second;
        SDL_Texture* made = MakeFitted(entry.texture, entry.wanted, entry.opaque);
        if (!made) continue;
        if (entry.fitted.texture) SDL_DestroyTexture(entry.fitted.texture);
        entry.fitted = entry.wanted;
        entry.fitted.texture = made;
    }
    due_.clear();
}

SDL_Texture* TreeRenderer::MakeFitted(SDL_Texture* source, const Fitted& want, bool opaque) {
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          want.size.x, want.size.y);
    if (!made) return nullptr;
    ++texturesMade_;
    // Drawn while a frame may be going to another target (the off-screen render): that target comes back.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
    if (ok) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copied with the colour multiplied in, alpha too, rather than blended over the cleared pixels: the
        // copy then blends as a plain picture, which software blits much faster than a tinted one.
        SDL_BlendMode sourceMode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(source, &sourceMode);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, want.color.r, want.color.g, want.color.b);
        SDL_SetTextureAlphaMod(source, want.color.a);
        ok = SDL_RenderCopy(renderer_, source, &want.part, nullptr) == 0;
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureBlendMode(source, sourceMode);
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clip.w > 0 ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    // An opaque copy (a background) is copied over what lies under it, not blended pixel by pixel.
    SDL_SetTextureBlendMode(made, opaque && want.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
    return made;
}

void TreeRenderer::Retire(SpriteTexture& entry) {
    if (entry.texture && !entry.borrowed) retired_.push_back(entry.texture);
    if (entry.fitted.texture) retired_.push_back(entry.fitted.texture);
    entry.texture = entry.fitted.texture = nullptr;
}

void TreeRenderer::FreeRetired() {
    for (SDL_Texture* texture : retired_)
        SDL_DestroyTexture(texture);
    retired_.clear();
}

void TreeRenderer::Destroy(SpriteTexture& entry) {
    if (entry.texture && !entry.borrowed) SDL_DestroyTexture(entry.texture);
    if (entry.fitted.texture) SDL_DestroyTexture(entry.fitted.texture);
    entry.texture = entry.fitted.texture = nullptr;
}

const TreeRenderer::TextTexture& TreeRenderer::TextureFor(const Text& text, Vec2 scale, Vec2 localSize) {
    TextTexture& entry = texts_[&text];
    entry.lastUsed = frame_;
    const TextStyle style = StyleFor(text, scale, localSize);
    const float wrapLocal = text.wrap ? localSize.x : 0;
    const int pixelSize = style.pixelSize;
    const ScriptHint hint = HintFor(text.lang);
    const TextAlign align = text.align;
    // The rect a text shrinks to fit, in local units, so a scale animation does not count as a new rect.
    const Vec2 fitLocal = text.shrinkToFit ? localSize : Vec2{};
    const bool sameText = entry.version == text.version() && entry.fontSize == text.fontSize &&
                          entry.wrapLocal == wrapLocal && entry.style.bold == text.bold &&
                          entry.style.align == align && entry.style.lineSpacing == text.lineSpacing &&
                          entry.hint == hint && entry.fitLocal == fitLocal && entry.style.pixelSize > 0 &&
                          entry.text == text.text();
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
    entry.fitLocal = fitLocal;
    entry.style = style;
    entry.hint = hint;
    entry.localSize = {};
    entry.lastRequest = pixelSize;
    entry.steadyFrames = 0;

    ++textRenders_;
    SDL_Surface* surface = TextRenderer::Get().Render(text.text(), entry.style, FaceFor(text));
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

void TreeRenderer::ForgetDead() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.owner.expired()) {
            Destroy(it->second);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void TreeRenderer::ForgetUnused() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // A picture that let its pixels go has them only in its texture: forgetting that would read and
        // decode the file again when it is next shown (a popup opened after a while), so it stays, within
        // a budget (ForgetIdleBeyondBudget).
        const std::shared_ptr<Sprite> sprite = it->second.owner.lock();
        if (sprite && sprite->holdsPixels() && frame_ - it->second.lastUsed > kForgetAfterFrames) {
            Destroy(it->second);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    ForgetIdleBeyondBudget();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// A picture that let its pixels go keeps its texture while unshown, so a popup opened again shows at once;
// but a player going from chapter to chapter would so keep every chapter's picture (a megabyte each).
// Past the budget the large textures least lately drawn go, and their pictures read their files again when
// next shown; those seen last (the backgrounds of the menu and of a round) stay ready. A sheet stays: its
// regions borrow its texture.
void TreeRenderer::ForgetIdleBeyondBudget() {
    std::vector<std::pair<long, const Sprite*>> idle;
    size_t idleBytes = 0;
    for (const auto& [sprite, entry] : sprites_) {
        if (entry.borrowed || !entry.texture || !entry.alpha.empty()) continue;
        // Frames come only as often as something moves, so an age in frames says little; unshown is enough.
        const size_t pictureBytes = static_cast<size_t>(entry.cell.w) * static_cast<size_t>(entry.cell.h) * 4;
        if (entry.lastUsed == frame_ || pictureBytes < kLargePictureBytes) continue;
        idle.emplace_back(entry.lastUsed, sprite);
        idleBytes += TextureBytes(entry.texture);
    }
    if (idleBytes <= kUnusedLargeTextureBytes) return;
    std::sort(idle.begin(), idle.end());
    for (const auto& [lastUsed, sprite] : idle) {
        if (idleBytes <= kUnusedLargeTextureBytes) break;
        const auto it = sprites_.find(sprite);
        idleBytes -= TextureBytes(it->second.texture);
        Destroy(it->second);
        sprites_.erase(it);
    }
}

}  // namespace qv::sdl
