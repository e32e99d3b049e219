#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A ringing partial is dropped once it has fallen this far (-80 dB).
constexpr double kRingFloor = 1e-4;

size_t ToFrame(double seconds) {
    return static_cast<size_t>(std::max(0.0, std::round(seconds * kRate)));
}

// A raised cosine from 0 to 1 over n frames.
float Rise(size_t i, size_t n) {
    if (i >= n) return 1;
    return 0.5f - 0.5f * static_cast<float>(std::cos(std::numbers::pi * static_cast<double>(i) / n));
}

// Equal-power gains for `pan` on channel `channel` of `count`.
float PanGain(float pan, size_t channel, size_t count) {
    if (count == 1) return 1;
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
    return static_cast<float>(channel == 0 ? std::cos(angle) : std::sin(angle)) *
           std::numbers::sqrt2_v<float>;
}

struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One sine with an exponential decay, by the two-term recurrence: no call to sin per sample.
void AddPartial(std::vector<float>& out, size_t from, size_t count, double freq, double amp, double decay,
                const std::vector<float>& envelope) {
    if (freq * 2 >= kRate) return;  // above what the file can hold: it would fold back as noise
    const double w = kTwoPi * freq / kRate;
    const double k = 2 * std::cos(w);
    double s1 = 0, s2 = -std::sin(w);  // sin at n = 0 and n = -1
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    double level = amp;
    const size_t end = std::min(out.size(), from + count);
    for (size_t n = from, i = 0; n < end; ++n, ++i) {
        out[n] += static_cast<float>(s1 * level) * envelope[i];
        const double s0 = k * s1 - s2;
        s2 = s1;
        s1 = s0;
        level *= fall;
    }
}

}  // namespace

Buffer::Buffer(double seconds, int channelCount)
    : channels(static_cast<size_t>(channelCount), std::vector<float>(ToFrame(seconds))) {}

double NoteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void AddNote(Buffer& out, const Instrument& in, double start, double freq, double length, float gain,
             float pan) {
    // How long the note sounds: a held one for its length and its release; a ringing one until its
    // slowest partial has died away.
    double ring = 0;
    for (const Partial& p : in.partials)
        ring = std::max(ring, p.decay * std::log(1 / kRingFloor));
    const double sounds = in.held ? length + in.release : std::min(ring, length + in.release);
    const size_t from = ToFrame(start), count = ToFrame(sounds);
    const size_t attack = std::max<size_t>(1, ToFrame(in.attack));
    const size_t releaseFrom = in.held ? ToFrame(length) : count - std::min(count, ToFrame(in.release));

    std::vector<float> envelope(count);
    for (size_t i = 0; i < count; ++i) {
        float e = Rise(i, attack);
        if (i >= releaseFrom) e *= 1 - Rise(i - releaseFrom, count - releaseFrom);
        envelope[i] = e * gain;
    }
    // Each copy is rendered once in mono and then laid into the channels at its place in the field.
    const int copies = in.detuneCents != 0 ? 2 : 1;
    std::vector<float> voice(count);
    for (int copy = 0; copy < copies; ++copy) {
        std::fill(voice.begin(), voice.end(), 0.0f);
        const double f = freq * std::pow(2.0, copy * in.detuneCents / 1200.0);
        for (const Partial& p : in.partials)
            AddPartial(voice, 0, count, f * p.ratio, p.amp / copies, p.decay, envelope);
        // The detuned copy leans to the other side, so a pad spreads across the stereo field.
        const float place = copies == 2 ? std::clamp(pan + (copy == 0 ? -0.4f : 0.4f), -1.0f, 1.0f) : pan;
        for (size_t c = 0; c < out.channels.size(); ++c) {
            const float g = PanGain(place, c, out.channels.size());
            std::vector<float>& channel = out.channels[c];
            const size_t end = std::min(channel.size(), from + count);
            for (size_t n = from; n < end; ++n)
                channel[n] += voice[n - from] * g;
        }
    }
    if (in.strike > 0)
        AddNoise(out, start, 0.02, gain * in.strike, 0.004f, 0.8f, pan, static_cast<uint32_t>(freq));
}

void AddSweep(Buffer& out, double start, double f0, double f1, double length, float gain, float decay) {
    const size_t from = ToFrame(start), count = ToFrame(length), attack = ToFrame(0.002);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f0 * std::pow(f1 / f0, t / length);
        phase += kTwoPi * f / kRate;
        const float env = Rise(i, attack) * static_cast<float>(std::exp(-t / decay)) * (1 - Rise(i, count));
        for (auto& channel : out.channels)
            if (from + i < channel.size())
                channel[from + i] += gain * env * static_cast<float>(std::sin(phase));
    }
}

void AddNoise(Buffer& out, double start, double length, float gain, float decay, float brightness, float pan,
              uint32_t seed) {
    const size_t from = ToFrame(start), count = ToFrame(length), attack = ToFrame(0.002);
    Noise noise{seed * 2654435761u + 1};
    // A one-pole low-pass for darkness, and the difference of samples for brightness.
    const float smooth = 1 - std::clamp(brightness, 0.05f, 1.0f);
    float low = 0, last = 0;
    for (size_t i = 0; i < count; ++i) {
        const float x = noise.Next();
        low = low * smooth + x * (1 - smooth);
        const float high = low - last * brightness;
        last = low;
        const double t = static_cast<double>(i) / kRate;
        const float env = Rise(i, attack) * static_cast<float>(std::exp(-t / decay)) * (1 - Rise(i, count));
        for (size_t c = 0; c < out.channels.size(); ++c)
            if (from + i < out.channels[c].size())
                out.channels[c][from + i] += gain * env * high * PanGain(pan, c, out.channels.size());
    }
}

namespace {

// Freeverb's building blocks: a damped feedback comb and an all-pass.
struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0;
    float Step(float x, float feedback, float damp) {
        const float y = line[at];
        store = y * (1 - damp) + store * damp;
        line[at] = x + store * feedback;
        if (++at == line.size()) at = 0;
        return y;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float Step(float x) {
        const float y = line[at];
        line[at] = x + y * 0.5f;
        if (++at == line.size()) at = 0;
        return y - x;
    }
};

}  // namespace

void AddReverb(Buffer& buffer, float wet, float roomSize, bool circular) {
    // Freeverb's tunings at 44.1 kHz; the right channel's lines are a little longer, for width.
    constexpr size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr size_t kAllPasses[] = {556, 441, 341, 225};
    constexpr size_t kSpread = 23;
    constexpr float kDamp = 0.35f, kInput = 0.015f;
    const float feedback = 0.7f + 0.28f * roomSize;
    const size_t frames = buffer.frames();
    for (size_t c = 0; c < buffer.channels.size(); ++c) {
        std::vector<Comb> combs;
        for (size_t n : kCombs)
            combs.push_back({std::vector<float>(n + c * kSpread)});
        std::vector<AllPass> passes;
        for (size_t n : kAllPasses)
            passes.push_back({std::vector<float>(n + c * kSpread)});
        // Mono input to both sides, as Freeverb does, so a panned note's room surrounds the listener.
        std::vector<float> tail(frames);
        for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                float in = 0;
                for (const auto& ch : buffer.channels)
                    in += ch[i];
                in *= kInput;
                float y = 0;
                for (Comb& comb : combs)
                    y += comb.Step(in, feedback, kDamp);
                for (AllPass& ap : passes)
                    y = ap.Step(y);
                tail[i] = y;
            }
        }
        for (size_t i = 0; i < frames; ++i)
            buffer.channels[c][i] += wet * tail[i];
    }
}

void WrapTail(Buffer& buffer, size_t frames) {
    for (auto& channel : buffer.channels) {
        for (size_t i = frames; i < channel.size(); ++i)
            channel[i % frames] += channel[i];
        channel.resize(frames);
    }
}

void FadeEdges(Buffer& buffer, double in, double out) {
    const size_t frames = buffer.frames();
    const size_t rise = std::min(frames / 3, ToFrame(in)), fall = std::min(frames / 3, ToFrame(out));
    for (auto& channel : buffer.channels) {
        for (size_t i = 0; i < rise; ++i)
            channel[i] *= Rise(i, rise);
        for (size_t i = 0; i < fall; ++i)
            channel[frames - 1 - i] *= Rise(i, fall);
    }
}

void Scale(Buffer& buffer, float gain) {
    for (auto& channel : buffer.channels)
        for (float& x : channel)
            x *= gain;
}

}  // namespace soundgen
