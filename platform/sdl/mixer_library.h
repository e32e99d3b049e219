#pragma once
// SDL_mixer, loaded when the sound device opens rather than with the program: its decoders bring some twenty
// libraries (FluidSynth, GLib, JACK, ...) whose linking cost every launch about 7 ms before its first frame.
// Each function is looked up once, by its name and type in SDL_mixer.h.

#include <string>

#include <SDL_mixer.h>

namespace qv::sdl {

struct MixerLibrary {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_GroupAvailable) GroupAvailable;
};

// The library, loaded on the first call and kept; nullptr, with the reason in `error`, when it cannot be.
const MixerLibrary* Mixer(std::string& error);

}  // namespace qv::sdl
