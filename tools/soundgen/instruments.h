// The instruments, as data: the partials of each voice with their levels and decays.
#pragma once

#include "synth.h"

namespace soundgen::instruments {

// A marimba-like bar: the fundamental with the bar's bright fourth and tenth partials dying fast, and a
// soft strike.
inline const Instrument kMallet{
    {{1, 1.0f, 0.45f}, {3.93f, 0.22f, 0.09f}, {9.2f, 0.05f, 0.03f}}, 0.002f, 0.5f, false, 0, 0.05f};
// A plucked string: harmonics that fall faster the higher they are.
inline const Instrument kPluck{
    {{1, 1.0f, 0.55f}, {2, 0.45f, 0.30f}, {3, 0.22f, 0.18f}, {4, 0.12f, 0.12f}, {5, 0.06f, 0.08f}},
    0.003f,
    0.25f,
    false,
    0,
    0};
// A harp: a pluck that rings longer and rounder.
inline const Instrument kHarp{
    {{1, 1.0f, 1.1f}, {2, 0.35f, 0.5f}, {3, 0.12f, 0.25f}, {4, 0.05f, 0.15f}}, 0.004f, 0.6f, false, 0, 0};
// A celesta-like bell: near-harmonic partials with a shimmer just off the octave.
inline const Instrument kBell{{{1, 1.0f, 0.9f},
                               {2.0f, 0.28f, 0.45f},
                               {3.01f, 0.12f, 0.25f},
                               {4.16f, 0.08f, 0.12f},
                               {5.43f, 0.04f, 0.07f}},
                              0.002f,
                              0.7f,
                              false,
                              0,
                              0.02f};
// A warm pad: a few soft harmonics, held, with a slow swell and a long release, in two detuned copies.
inline const Instrument kPad{
    {{1, 1.0f, 0}, {2, 0.3f, 0}, {3, 0.12f, 0}, {4, 0.04f, 0}}, 0.35f, 0.9f, true, 7, 0};
// A round bass: the fundamental with a little second harmonic so phone speakers still show it.
inline const Instrument kBass{
    {{1, 1.0f, 0.6f}, {2, 0.35f, 0.35f}, {3, 0.1f, 0.2f}}, 0.006f, 0.12f, false, 0, 0};

}  // namespace soundgen::instruments
