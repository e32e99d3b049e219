#include "core/rules/stage_text.h"

#include <algorithm>
#include <array>

namespace qv::rules {
namespace {

constexpr std::string_view kRecordSeparator = ",\n";
constexpr std::string_view kBreaks = "\n\r\t";

// `text` without its breaks, into `out`. Each break character gets its own search (a memchr), so the usual
// piece, whose only break is the line feed in front of it, costs three fast scans rather than a test per
// character.
void StripBreaks(std::string_view text, std::string& out) {
    out.clear();
    std::array<size_t, kBreaks.size()> next;
    for (size_t k = 0; k < kBreaks.size(); ++k)
        next[k] = text.find(kBreaks[k]);
    size_t from = 0;
    while (true) {
        const size_t stop = *std::min_element(next.begin(), next.end());
        out.append(text.substr(from, stop - from));
        if (stop == std::string_view::npos) return;
        from = stop + 1;
        for (size_t k = 0; k < kBreaks.size(); ++k)
            if (next[k] == stop) next[k] = text.find(kBreaks[k], from);
    }
}

}  // namespace

std::vector<std::string> ReadStageText(std::string_view text, RecordKind kind,
                                       const std::function<void(const DroppedPiece&)>& dropped) {
    const size_t length = static_cast<size_t>(RecordLength(kind));
    std::vector<std::string> records;
    records.reserve(text.size() / length + 1);
    // Dropping the breaks piece by piece gives the same pieces as dropping them from the whole text
    // first, since they are never commas, and needs no copy of the whole text.
    std::string piece;
    size_t begin = 0, index = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        StripBreaks(text.substr(begin, end - begin), piece);
        if (piece.size() == length)
            records.push_back(piece);
        else
            dropped({index, piece.size()});
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
        ++index;
    }
    return records;
}

std::vector<std::string> LoadStageText(std::string_view text, RecordKind kind, std::ostream& log) {
    size_t drops = 0;
    std::vector<std::string> records = ReadStageText(text, kind, [&](const DroppedPiece& piece) {
        if (drops++ < kLoggedDrops) log << "Error_DB_Length!:" << piece.index << ':' << piece.length << '\n';
    });
    if (drops > kLoggedDrops)
        log << "Error_DB_Length!: and " << drops - kLoggedDrops << " more pieces dropped\n";
    return records;
}

std::string JoinStageText(const std::vector<std::string>& records) {
    size_t size = 0;
    for (const std::string& record : records)
        size += record.size() + kRecordSeparator.size();
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0) text += kRecordSeparator;
        text += records[i];
    }
    return text;
}

int PlayableStageCount(size_t records) {
    return static_cast<int>(std::min(records, static_cast<size_t>(kStageCount)));
}

}  // namespace qv::rules
