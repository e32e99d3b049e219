/*
 * Draws the win shares of the solver, the heuristic player and the newcomer against the stage
 * number, as one PNG. WriteDifficultyChart turns stages and shares into pixels through two small
 * functions, xAt and yAt, that everything inside the plot area goes through. It paints from back
 * to front, so the order of its blocks decides what covers what: target bands, grid, ticks, dots,
 * curves, then axes and words. The heuristic shares are also smoothed by MovingAverage, with a
 * window that grows with the number of stages. The string it returns comes from the canvas, either
 * its setup error or the result of saving.
 */
#include "tools/stagereport/chart.h"

#include <algorithm>

#include "tools/stagereport/chart_canvas.h"

namespace qv::stagereport {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr int kWidth = 1600, kHeight = 800;
// The plot area runs from x 100 to 1570 and from y 100 to 720. The title and legend sit in the
// margin above it, the stage numbers and axis title in the one below, at fixed offsets that have
// to fit there.
constexpr int kLeft = 100, kRight = kWidth - 30, kTop = 100, kBottom = kHeight - 80;

// The legend spells out these targets and the chapter as plain words, so a change here needs the
// same change there.
constexpr double kSolvableTarget = 0.95;
constexpr double kHeuristicLow = 0.40, kHeuristicHigh = 0.70;
constexpr int kHeuristicBandChapter = 20;

constexpr Rgb kInk{40, 40, 40}, kGrid{232, 232, 232}, kChapterLine{205, 205, 220},
    kChapterLabel{130, 130, 155};
constexpr Rgb kSolvable{31, 100, 180}, kSolvableBand{222, 236, 250};
constexpr Rgb kHeuristicDots{250, 180, 120}, kHeuristicMean{200, 80, 0}, kHeuristicBand{253, 236, 218};
constexpr Rgb kNewcomer{40, 150, 70};

// A step of 1, 2 or 5 times a power of ten that gives at most `most` ticks.
int TickStep(int count, int most) {
    // With 1,500 stages and at most 15 ticks, 50 would give 30 ticks and 100 gives 15, so the step
    // is 100. The steps are tried in rising order, so the first that fits is the finest.
    for (int scale = 1;; scale *= 10)
        for (int step : {scale, 2 * scale, 5 * scale})
            if (count / step <= most) return step;
}

}  // namespace

int MovingAverageWindow(int stageCount) {
    // 100 stages give 5 * 2 + 1 = 11; fewer than 40 give 3, and from 240 on it stays at 25.
    return std::clamp(stageCount / 20, 1, 12) * 2 + 1;  // odd, so each mean is centred on its stage
}

std::vector<double> MovingAverage(const std::vector<double>& values, int window) {
    std::vector<double> means(values.size());
    const int half = window / 2, count = static_cast<int>(values.size());
    for (int i = 0; i < count; ++i) {
        // Near either end the window is cut to the values that exist, and the sum is divided by
        // that smaller number. With a window of 5 the first mean covers values 0 to 2, so the ends
        // aren't pulled towards zero.
        const int from = std::max(0, i - half), to = std::min(count - 1, i + half);
        double sum = 0;
        for (int j = from; j <= to; ++j)
            sum += values[j];
        means[i] = sum / (to - from + 1);
    }
    return means;
}

std::string WriteDifficultyChart(const std::vector<StageRow>& rows, const ReportOptions& options,
                                 const std::string& path) {
    ChartCanvas canvas(kWidth, kHeight, kFontPath, 17);
    if (!canvas.Ok()) return canvas.Error();
    // At least 1, so that with no rows xAt doesn't divide by zero and ChapterOf isn't asked about
    // stage -1.
    const int count = std::max(1, static_cast<int>(rows.size()));
    // Stage s (1-based) sits in the middle of its own slice of the axis.
    auto xAt = [&](double stageEdge) { return kLeft + (kRight - kLeft) * stageEdge / count; };
    // Pixel rows count downwards, so share 1 lies at kTop and share 0 at kBottom; 0.95 lands at
    // 720 - 620 * 0.95 = 131.
    auto yAt = [&](double share) { return kBottom - (kBottom - kTop) * share; };

    // Bands first, so everything else lies on top of them.
    canvas.Fill(kLeft, static_cast<int>(yAt(1.0)), kRight - kLeft,
                static_cast<int>(yAt(kSolvableTarget) - yAt(1.0)), kSolvableBand);
    // ChapterStart counts stages from 0, which makes it the left edge of the chapter's first
    // slice. A database that ends before this chapter gets no heuristic band.
    const int bandStart = ChapterStart(kHeuristicBandChapter);
    if (bandStart < count) {
        const int x = static_cast<int>(xAt(bandStart));
        canvas.Fill(x, static_cast<int>(yAt(kHeuristicHigh)), kRight - x,
                    static_cast<int>(yAt(kHeuristicLow) - yAt(kHeuristicHigh)), kHeuristicBand);
    }
    for (int percent = 0; percent <= 100; percent += 20) {
        const double y = yAt(percent / 100.0);
        canvas.Line(kLeft, y, kRight, y, 1, kGrid);
        canvas.Text(std::to_string(percent) + "%", kLeft - 8, static_cast<int>(y) - canvas.TextHeight() / 2,
                    Align::kRight, kInk);
    }

    // Chapter starts: every tenth chapter, or every chapter when the database is short.
    const int lastChapter = ChapterOf(count - 1);
    const int chapterStep = lastChapter > 15 ? 10 : 1;
    // In steps of one it begins at chapter 2, as chapter 1 starts on the axis itself.
    for (int chapter = chapterStep == 1 ? 2 : chapterStep; chapter <= lastChapter; chapter += chapterStep) {
        const double x = xAt(ChapterStart(chapter));
        canvas.Line(x, kTop, x, kBottom, 1, kChapterLine);
        canvas.Text("ch " + std::to_string(chapter), static_cast<int>(x) + 4,
                    kBottom - canvas.TextHeight() - 4, Align::kLeft, kChapterLabel);
    }

    // Stage ticks under the axis.
    const int step = TickStep(count, 15);
    // Stage numbers count from 1, so the middle of a slice is stage - 0.5 here and i + 0.5 for the
    // row indexes below.
    for (int stage = step == 1 ? 1 : step; stage <= count; stage += step) {
        const double x = xAt(stage - 0.5);
        canvas.Line(x, kBottom, x, kBottom + 5, 1, kInk);
        canvas.Text(std::to_string(stage), static_cast<int>(x), kBottom + 8, Align::kCentre, kInk);
    }

    std::vector<double> heuristic;
    for (const StageRow& row : rows)
        heuristic.push_back(row.heuristic);
    const int window = MovingAverageWindow(count);
    const std::vector<double> mean = MovingAverage(heuristic, window);
    // Odd sizes, so taking off dot / 2 centres the square on its point. At 1,500 stages a slice is
    // narrower than one pixel, and neighbouring dots overlap.
    const int dot = count > 400 ? 3 : count > 100 ? 5 : 9;
    // The dots get a loop of their own, so that no later stage's dot covers a curve.
    for (size_t i = 0; i < rows.size(); ++i)
        canvas.Fill(static_cast<int>(xAt(i + 0.5)) - dot / 2, static_cast<int>(yAt(heuristic[i])) - dot / 2,
                    dot, dot, kHeuristicDots);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first stage is joined to itself, which keeps the unsigned i - 1 from wrapping round.
        const size_t from = i == 0 ? 0 : i - 1;
        canvas.Line(xAt(from + 0.5), yAt(rows[from].newcomer), xAt(i + 0.5), yAt(rows[i].newcomer), 1,
                    kNewcomer);
        canvas.Line(xAt(from + 0.5), yAt(mean[from]), xAt(i + 0.5), yAt(mean[i]), 3, kHeuristicMean);
        canvas.Line(xAt(from + 0.5), yAt(rows[from].solvable), xAt(i + 0.5), yAt(rows[i].solvable), 2,
                    kSolvable);
    }

    // Drawn after the data, since dots at share 0 would otherwise cover the axis.
    canvas.Line(kLeft, kTop, kLeft, kBottom, 1, kInk);
    canvas.Line(kLeft, kBottom, kRight, kBottom, 1, kInk);
    canvas.Text("Stage", (kLeft + kRight) / 2, kBottom + 40, Align::kCentre, kInk);
    canvas.Text("Share of deals won", 22, (kTop + kBottom) / 2, Align::kCentre, kInk, true);

    canvas.Text("Stage difficulty: " + std::to_string(rows.size()) + " stages, " +
                    std::to_string(options.deals) + " deals each, solver budget " +
                    std::to_string(options.nodeBudget) + " nodes, seed " + std::to_string(options.seed),
                kLeft, 16, Align::kLeft, kInk);
    // Legend: swatch, then its words, left to right.
    struct Entry {
        Rgb colour;
        // Line swatches are one pixel thicker than the curves they stand for.
        int height;
        std::string words;
    };
    const Entry legend[] = {
        {kSolvable, 3, "solver wins"},
        {kHeuristicDots, 5, "heuristic player wins"},
        {kHeuristicMean, 4, "heuristic, mean of " + std::to_string(window) + " stages"},
        {kNewcomer, 2, "newcomer wins"},
        {kSolvableBand, 14, "solver target >= 95%"},
        {kHeuristicBand, 14, "heuristic target 40-70% from chapter 20"},
    };
    int x = kLeft;
    const int legendY = 56;
    for (const Entry& entry : legend) {
        canvas.Fill(x, legendY + canvas.TextHeight() / 2 - entry.height / 2, 28, entry.height, entry.colour);
        x += 36;
        canvas.Text(entry.words, x, legendY, Align::kLeft, kInk);
        // Each entry starts where the measured words before it end, plus a gap. Nothing wraps, so
        // all entries must fit on one row.
        x += canvas.TextWidth(entry.words) + 32;
    }
    return canvas.SavePng(path);
}

}  // namespace qv::stagereport
