#include "measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// BS.1770's two stages at our rate: the head's high shelf (+4 dB above 1.7 kHz) and a high pass at 38 Hz.
Biquad HighShelf() {
    const double a = std::pow(10.0, 3.999843853973347 / 40),
                 w = 2 * std::numbers::pi * 1681.974450955533 / kRate;
    const double alpha = std::sin(w) / (2 * 0.7071752369554196), c = std::cos(w),
                 s = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    return {a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - s) / a0};
}

Biquad HighPass() {
    const double w = 2 * std::numbers::pi * 38.13547087602444 / kRate;
    const double alpha = std::sin(w) / (2 * 0.5003270373238773), c = std::cos(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

double Lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200;
}

double Db(double x) {
    return x > 0 ? 20 * std::log10(x) : -200;
}

}  // namespace

Levels Measure(const Buffer& buffer) {
    const size_t frames = buffer.frames();
    // A mono clip plays on both speakers: it counts twice.
    const double speakers = buffer.channels.size() == 1 ? 2 : 1;
    std::vector<double> weighted(frames);  // the K-weighted power summed over the channels
    double peak = 0, sum = 0;
    for (const auto& channel : buffer.channels) {
        Biquad shelf = HighShelf(), pass = HighPass();
        for (size_t i = 0; i < frames; ++i) {
            peak = std::max(peak, static_cast<double>(std::fabs(channel[i])));
            sum += static_cast<double>(channel[i]) * channel[i];
            const double k = pass.Step(shelf.Step(channel[i]));
            weighted[i] += k * k * speakers;
        }
    }
    // 400 ms windows, every 100 ms; a clip shorter than a window is one window padded with silence.
    const size_t window = kRate * 4 / 10, hop = kRate / 10;
    std::vector<double> blocks;
    for (size_t from = 0; from == 0 || from + window <= frames; from += hop) {
        double s = 0;
        for (size_t i = from; i < std::min(frames, from + window); ++i)
            s += weighted[i];
        blocks.push_back(s / window);
    }
    double loudest = 0;
    for (double b : blocks)
        loudest = std::max(loudest, b);
    // The gates of BS.1770: blocks under -70 LUFS, then those 10 LU under the mean of the rest.
    const auto gatedMean = [&](double floor) {
        double s = 0;
        int n = 0;
        for (double b : blocks)
            if (Lufs(b) > floor) s += b, ++n;
        return n ? s / n : 0.0;
    };
    const double relative = Lufs(gatedMean(-70)) - 10;
    return {Db(peak), Db(std::sqrt(sum / static_cast<double>(frames * buffer.channels.size()))),
            Lufs(loudest), Lufs(gatedMean(relative))};
}

}  // namespace soundgen
