#pragma once
// A picture's outline, to tell when a picture drawn later hides an earlier one: two pictures with one
// outline, drawn at one place, cover the same pixels, and when the later is solid inside its outline only
// the antialiased edge of the earlier could show through it.

#include <cstddef>
#include <vector>

#include <SDL.h>

namespace qv::sdl {

// The alpha of every pixel of an ARGB8888 surface, row by row.
std::vector<Uint8> AlphaOf(SDL_Surface* argb);

// A key for the outline of the part `cell` of a picture `width` pixels wide whose alpha is `alpha`: equal for
// equal outlines. 0 when the part is not solid inside its outline, with some pixel partly or wholly
// transparent though no wholly transparent pixel lies within two pixels of it (no such picture hides
// another).
size_t OutlineOf(const std::vector<Uint8>& alpha, int width, SDL_Rect cell);

// The key OutlineOf gives a part of this size that is opaque all over, without reading its pixels: an opaque
// picture needs no alpha plane of its own to say so.
size_t SolidOutline(int width, int height);

}  // namespace qv::sdl
