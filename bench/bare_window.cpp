// The baseline of the launch measurement (bench/launch.sh): the least a windowed SDL program does before its
// first frame shows. It opens a window and a renderer as the game does, draws one line of text with SDL_ttf
// in Noto Sans and presents it. With QUORVEL_EXIT_AFTER_FIRST_FRAME set it ends right after that present,
// saying when on standard error as the game does; otherwise it stays until the window is closed.

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

constexpr int kWidth = 450, kHeight = 800;
constexpr int kFontSize = 32;
constexpr const char* kFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, why);
    return 1;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL video", SDL_GetError());
    // As the game does: a software renderer presents through the window system's framebuffer, not GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_RESIZABLE);
    if (!window) return Fail("window", SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return Fail("renderer", SDL_GetError());
    if (TTF_Init() != 0) return Fail("SDL_ttf", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(kFont, kFontSize);
    if (!font) return Fail(kFont, TTF_GetError());
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Now Loading", SDL_Color{255, 255, 255, 255});
    if (!line) return Fail("text", TTF_GetError());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, line);
    if (!texture) return Fail("texture", SDL_GetError());

    const SDL_Rect place{(kWidth - line->w) / 2, (kHeight - line->h) / 2, line->w, line->h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &place);
    SDL_RenderPresent(renderer);
    if (SDL_getenv("QUORVEL_EXIT_AFTER_FIRST_FRAME")) {
        // The C library's clock, the one std::chrono::system_clock reads in the game: the C++ library is
        // not loaded here, as it is not in a bare program.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first frame shown at %.6f\n",
                     static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9);
        std::_Exit(0);
    }

    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &place);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
