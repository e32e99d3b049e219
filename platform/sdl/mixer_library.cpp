/*
 * Opens SDL_mixer at run time and fills a table with its functions. The first call of Mixer runs
 * Load, which has Find fill the table field by field. The outcome, good or bad, stays in statics,
 * so later calls repeat it without trying again.
 */
#include "platform/sdl/mixer_library.h"

#include <SDL.h>

namespace qv::sdl {

namespace {

// The library's name on Linux; Android packs it as libSDL2_mixer.so.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Function is deduced from the field passed as `out`, so the cast follows that field's declared
// type.
template <class Function>
bool Find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!out) error = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

// "" once every function is found.
std::string Load(MixerLibrary& m) {
    void* library = SDL_LoadObject(kLibrary);
    if (!library) return std::string(kLibrary) + " not loaded: " + SDL_GetError();
    std::string error;
    // Without Mix_LoadMUS, for example, the error names it and the later fields stay null.
    const bool found =  // in order, up to the first one missing
        Find(library, "Mix_Init", m.Init, error) && Find(library, "Mix_Quit", m.Quit, error) &&
        Find(library, "Mix_OpenAudio", m.OpenAudio, error) &&
        Find(library, "Mix_CloseAudio", m.CloseAudio, error) &&
        Find(library, "Mix_AllocateChannels", m.AllocateChannels, error) &&
        Find(library, "Mix_LoadMUS", m.LoadMUS, error) &&
        Find(library, "Mix_FreeMusic", m.FreeMusic, error) &&
        Find(library, "Mix_PlayMusic", m.PlayMusic, error) &&
        Find(library, "Mix_HaltMusic", m.HaltMusic, error) &&
        Find(library, "Mix_VolumeMusic", m.VolumeMusic, error) &&
        Find(library, "Mix_PlayingMusic", m.PlayingMusic, error) &&
        Find(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, error) &&
        Find(library, "Mix_FreeChunk", m.FreeChunk, error) &&
        Find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, error) &&
        Find(library, "Mix_HaltChannel", m.HaltChannel, error) &&
        Find(library, "Mix_Playing", m.Playing, error) && Find(library, "Mix_Volume", m.Volume, error) &&
        Find(library, "Mix_GroupAvailable", m.GroupAvailable, error);
    // Pointers already found dangle after this, but the non-empty error makes Mixer withhold the
    // table. On success the library stays open, since the pointers lead into it.
    if (!found) SDL_UnloadObject(library);
    return error;
}

}  // namespace

const MixerLibrary* Mixer(std::string& error) {
    static MixerLibrary library{};
    // Declared after `library`, which Load fills.
    static const std::string why = Load(library);
    error = why;
    return why.empty() ? &library : nullptr;
}

}  // namespace qv::sdl
