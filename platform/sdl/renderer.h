#pragma once
// Draws element trees through one SDL_Renderer: both backends and the off-screen camera render use it.
// Building the draw list and sending it are separate steps, so the headless backend can pay for the walk
// every frame and rasterise only when a picture is asked for.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/element.h"
#include "platform/sdl/text_render.h"
#include "platform/ui.h"

namespace qv::sdl {

// Lays out and rasterises the text once as it is drawn at `scale` screen pixels per local unit in a rect of
// `localSize` local units, and drops the pixels: what stays is the fonts it opened at that
// size and the glyphs they loaded, so the frame that first shows the text costs what a later showing does.
// The fonts are those every renderer draws with, unless others are given (a benchmark's, so that each run
// starts with none open).
void PrepareText(const Text& text, Vec2 scale, Vec2 localSize, TextRenderer& fonts = TextRenderer::Get());

// A copy of an ARGB8888 picture shrunk, keeping its shape, to just cover a screen of this size; nullptr when
// it is not larger than the screen both ways (or the copy fails).
SDL_Surface* ShrunkToCover(SDL_Surface* argb, SDL_FPoint screen);

class TreeRenderer {
  public:
    explicit TreeRenderer(SDL_Renderer* renderer);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // Replaces the draw list with the active parts of these roots, drawn in the given order over a screen
    // of this size. Layout must have run.
    void BuildDrawList(const std::vector<Element*>& roots, Vec2 screen);
    // Sends the draw list to the renderer's current target, one SDL_RenderGeometry call per batch.
    void Submit();
    // Runs of consecutive quads that share a texture and a clip: the draw calls Submit makes (counted once it
    // has run: it leaves out the pictures hidden under others).
    size_t batchCount() const { return batches_.size(); }
    // Pictures (whole or regions of a sheet) that have a texture.
    size_t pictureCount() const { return sprites_.size(); }
    // The size of the texture the picture is drawn from; {0, 0} when it has none.
    SDL_Point TextureSize(const Sprite& sprite) const;
    // Captions drawn anew (laid out, rasterised and uploaded) since the renderer was made.
    long textRenders() const { return textRenders_; }
    // Whether the draw list built last is the one Submit sent last: the same vertices, batches and clips
    // over the same textures, none made since (a new texture may take a freed one's address). The window
    // presents only frames for which this is false. Comparing what would be drawn catches every visible
    // change, whatever made it, where a flag raised by each change would miss the one that forgot to raise
    // it; and the list is built every frame anyway.
    bool SameAsSubmitted() const;

  private:
    struct Batch {
        SDL_Texture* texture;
        SDL_Rect clip;  // w == 0: no clip
        int firstIndex;
        int indexCount;
        // A vertex of it is see-through: an opaque picture in it is blended rather than copied.
        bool translucent = false;
    };
    // A copy of part of a picture already scaled to the whole-pixel size it is drawn at and tinted with
    // its colour, so a software renderer blends it one to one instead of resampling and tinting it every
    // frame. The static backgrounds get theirs at the window's size, and again after a resize.
    struct Fitted {
        SDL_Texture* texture = nullptr;
        SDL_Point size{};
        SDL_Rect part{};  // the picture's part, in its pixels
        SDL_Color color{};
    };
    static bool SameFit(const Fitted& a, const Fitted& b);
    struct SpriteTexture {
        std::weak_ptr<Sprite> owner;  // tells a reused address from the sprite it was made for
        SDL_Texture* texture = nullptr;
        // A region's texture is its sheet's: the sheet's entry frees it, and `version` is the sheet's.
        bool borrowed = false;
        SDL_Rect cell{};  // the picture's pixels in the texture
        // The screen the texture was shrunk to cover (`cell` keeps the picture's own size); x == 0: not
        // shrunk.
        SDL_FPoint shrunkFor{};
        SDL_FRect uv{0, 0, 1, 1};  // the same, in fractions of the texture (v down)
        unsigned version = 0;
        long lastUsed = 0;
        bool opaque = false;       // every pixel has full alpha
        size_t outline = 0;        // OutlineOf the picture; 0: it hides nothing
        std::vector<Uint8> alpha;  // a sheet's, kept to find the outlines of its regions
        Fitted fitted;
        // On a renderer that draws at once from its textures, a picture first drawn upright and smaller
        // than its own size, and not by a scale animation, is uploaded as the pixels it covers there show
        // it; `kept` is their size ({0, 0}: its full size). Drawn at another size or moved by a part of a
        // pixel later, it is uploaded again at its full size and stays so (`keepsFull`).
        SDL_Point kept{};
        Vec2 keptAt{};  // how far into its first pixel the rect it was sampled for began
        bool keepsFull = false;
        // The fit asked for lately that has no copy, and in how many frames in a row.
        Fitted wanted;
        int wantedFrames = 0;
        long wantedLast = 0;
        long dueFrame = -1;  // the frame that asked for its copy to be made
    };
    struct TextTexture {
        // The settings it was drawn with. The text is compared too, so a new Text at a freed address
        // never shows old pixels.
        std::string text;
        unsigned version = 0;
        int fontSize = 0;
        float wrapLocal = 0;  // the wrap width in local units; 0: no wrap
        Vec2 fitLocal{};      // the rect it shrinks to fit, in local units; 0: it does not
        TextStyle style{0};
        ScriptHint hint = ScriptHint::Default;  // the language the Text names; Default: the UI's
        SDL_Texture* texture = nullptr;         // nullptr: nothing to draw (empty text)
        Vec2 localSize{};                       // the texture's size in the element's units
        int lastRequest = 0, steadyFrames = 0;  // the pixel size asked for lately, and for how long
        long lastUsed = 0;
    };
    // The element's rect as corners, narrowed to the part [u0,u1] x [v0,v1] (fractions, v up).
    struct Frame {
        Vec2 origin, du, dv;
        Vec2 At(float u, float v) const { return origin + du * u + dv * v; }
    };

    // `settle`: how much larger each axis will be drawn once the scale animations running on the element's
    // ancestors have ended (1, 1 when none runs).
    void Walk(Element& e, float alpha, SDL_Rect clip, Vec2 settle);
    // `settle` as Walk's: a picture under a running scale animation is drawn from its full size.
    void DrawImage(const Element& e, const Image& image, SDL_Color color, Vec2 settle);
    // Takes out of the draw list the pictures hidden under a later one of the same outline at the same
    // place that is drawn opaque: on a heap of tiles most faces lie under the tile two layers up. Run as
    // the list is sent, so a headless frame, built and never sent, pays nothing for it.
    void DropHidden();
    // Draws an upright picture through its fitted copy when it has one at this size; false otherwise.
    bool DrawFitted(const Sprite* key, SpriteTexture& entry, const Frame& f, float u0, float v0, float u1,
                    float v1, SDL_Color color);
    // Makes the copies this frame's draw list found due; they are drawn from the next frame on.
    void MakeDueFits();
    SDL_Texture* MakeFitted(SDL_Texture* source, const Fitted& want, bool opaque);
    void DrawText(const Element& e, const Text& text, SDL_Color color, Vec2 settle);
    void DrawSliced(const Frame& f, Vec2 localSize, const Image& image, SDL_Texture* texture,
                    SDL_Color color);
    void DrawFilled(const Frame& f, const Image& image, SDL_Texture* texture, SDL_Color color);
    void DrawRadial(const Frame& f, const Image& image, SDL_Texture* texture, SDL_Color color);

    // The part [u0,u1] x [v0,v1] of the frame, showing the same part of the picture.
    void Quad(SDL_Texture* texture, const Frame& f, float u0, float v0, float u1, float v1, SDL_Color color);
    // The whole frame, showing the part [u0,u1] x [v0,v1] of the picture.
    void PictureQuad(SDL_Texture* texture, const Frame& f, float u0, float v0, float u1, float v1,
                     SDL_Color color);
    int Vertex(Vec2 position, float u, float v, SDL_Color color);
    void Triangle(SDL_Texture* texture, int a, int b, int c);

    // Where a draw shows a picture: the upright frame, and the part of the picture in it (fractions, v down).
    struct Shown {
        const Frame& frame;
        SDL_FRect part;
    };
    // `asSheet`: regions will be cut from it, so its alpha is kept. `shown`: where this draw shows it, when
    // it may be uploaded as the pixels it covers there; nullptr asks for its full size.
    SpriteTexture* TextureFor(const std::shared_ptr<Sprite>& sprite, bool asSheet = false,
                              const Shown* shown = nullptr);
    SpriteTexture* RegionTextureFor(const std::shared_ptr<Sprite>& region);
    // The text's texture drawn at `scale` screen pixels per local unit.
    const TextTexture& TextureFor(const Text& text, Vec2 scale, Vec2 localSize);
    // Frees the textures of pictures that died, every frame: a scene that ends (the splash) lets its large
    // pictures go before the next scene's are uploaded, not a sweep later.
    void ForgetDead();
    void ForgetUnused();
    void ForgetIdleBeyondBudget();
    static void Destroy(SpriteTexture& entry);
    // Takes the entry's textures out of it, to be freed once the frame whose list draws them is sent.
    void Retire(SpriteTexture& entry);
    void FreeRetired();

    SDL_Renderer* renderer_;
    // Every texture made counts here, for SameAsSubmitted.
    unsigned long texturesMade_ = 0;
    struct Submitted {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<Batch> batches;
        unsigned long texturesMade = 0;
        bool any = false;
    } submitted_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    // A picture drawn with an outline, in draw order: what DropHidden weighs.
    struct Outlined {
        size_t outline;
        Frame frame;
        SDL_Rect clip;
        bool opaque;  // drawn at full opacity, so it hides what it covers
        int firstIndex, indexCount;
    };
    std::vector<Outlined> outlined_;
    // DropHidden's table of the places opaque pictures take, kept from frame to frame so a frame allocates
    // nothing: open addressing over dropSlots_, each slot an index into dropPlaces_ or -1.
    std::vector<int> dropSlots_;
    std::vector<std::array<int, 12>> dropPlaces_;
    std::vector<bool> dropHidden_;
    SDL_Rect clip_{};  // the clip of the element being drawn
    // Where the picture being drawn lies in its texture: texture coordinates given to Vertex are fractions
    // of the picture and land there. The whole texture but while a region of a sheet is drawn.
    SDL_FRect uv_{0, 0, 1, 1};
    Vec2 screen_{};
    bool software_ = false;  // the renderer draws on the CPU, where resampling costs per pixel
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::vector<SDL_Texture*> retired_;  // replaced during the frame that lists them (Retire)
    std::vector<const Sprite*> due_;     // sprites whose fitted copy is to be made when the frame is sent
    std::unordered_map<const Text*, TextTexture> texts_;
    long frame_ = 0;
    long textRenders_ = 0;
};

}  // namespace qv::sdl
