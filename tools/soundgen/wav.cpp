/*
 * Builds a complete 16-bit WAV image in memory, a 44-byte header and then the samples interleaved
 * frame by frame, and writes it out in one go. The file is opened only after every sample has
 * passed the full-scale check, so a rejected buffer leaves an existing file at that path as it
 * was.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace soundgen {

namespace {

// Appends the low bytes of value, least significant first, as RIFF expects: 0x1234 in two bytes
// goes out as 34, then 12.
void Put(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void WriteWav(const Buffer& buffer, const std::string& path) {
    const uint32_t channels = static_cast<uint32_t>(buffer.channels.size());
    const uint32_t frames = static_cast<uint32_t>(buffer.frames());
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts only what follows this field: the 44 header bytes less 8, plus the
    // samples.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, kRate, 4);
    Put(out, kRate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    // Triangular dither of one step, so the quiet ends of the tails fade out as noise, not as buzz.
    uint32_t state = 0x9E3779B9u;
    const auto uniform = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            const double x = buffer.channels[c][i];
            if (std::fabs(x) > 1) throw std::runtime_error(path + ": a sample beyond full scale");
            // Silence stays exact, so a clip starts and ends on zero.
            const double dithered = x == 0 ? 0 : std::round(x * 32767 + uniform() - uniform());
            // Dither can carry a full-scale 32767 up to 32768, which would wrap to the most
            // negative sample without the clamp.
            Put(out, static_cast<uint32_t>(static_cast<int32_t>(std::clamp(dithered, -32768.0, 32767.0))), 2);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace soundgen
