// The Debian fonts the pictures are drawn from, and the two ways we use them: lettering as a
// coverage mask, emoji as a colour bitmap.
#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "canvas.h"

namespace artgen {

class Fonts {
  public:
    // Opens every font; throws std::runtime_error naming the first file that cannot be opened.
    Fonts();

    TTF_Font* bold() const { return bold_.get(); }
    TTF_Font* regular() const { return regular_.get(); }
    TTF_Font* emoji() const { return emoji_.get(); }

  private:
    struct Closer {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, Closer>;

    FontPtr bold_, regular_, emoji_;
};

// Coverage of `utf8` set in `font` at `size` points. With `outline` > 0 the glyphs are stroked
// outwards by that many pixels and the mask grows by `outline` on every side.
Mask textMask(TTF_Font* font, const std::string& utf8, int size, int outline = 0);
// One emoji in colour, trimmed to its visible pixels and shrunk to fit a `box` x `box` square.
Canvas emojiImage(const Fonts& fonts, const std::string& utf8, int box);

}  // namespace artgen
