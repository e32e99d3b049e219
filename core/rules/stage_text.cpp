#include "core/rules/stage_text.h"

#include <algorithm>
#include <array>

namespace qv::rules {
namespace {

constexpr std::string_view kRecordSeparator = ",\n";
constexpr std::string_view kBreaks = "\n\r\t";

bool IsBreak(char c) {
    return kBreaks.find(c) != std::string_view::npos;
}

// Where the next break of each kind stands in the text, searched ahead one memchr at a time: the text
// compiled in has no carriage return or tab at all, so those cost one scan each for the whole text, and
// its line feeds stand only after the commas.
class BreakFinder {
  public:
    explicit BreakFinder(std::string_view text) : text_(text) {
        for (size_t k = 0; k < kBreaks.size(); ++k)
            next_[k] = text.find(kBreaks[k]);
    }
    // The first break at `from` or after it; npos when there is none.
    size_t NextFrom(size_t from) {
        for (size_t k = 0; k < kBreaks.size(); ++k)
            if (next_[k] < from) next_[k] = text_.find(kBreaks[k], from);
        return *std::min_element(next_.begin(), next_.end());
    }

  private:
    std::string_view text_;
    std::array<size_t, kBreaks.size()> next_;
};

// `text` without its breaks, into `out`.
void StripBreaks(std::string_view text, std::string& out) {
    out.clear();
    for (char c : text)
        if (!IsBreak(c)) out += c;
}

}  // namespace

StageRecords ReadStageText(std::string_view text, RecordKind kind, TextLife life,
                           const std::function<void(const DroppedPiece&)>& dropped) {
    StageRecords records;
    if (life == TextLife::kPassing) {
        auto copy = std::make_shared<const std::string>(text);
        text = *copy;
        records.Hold(std::move(copy));
    }
    const size_t length = static_cast<size_t>(RecordLength(kind));
    BreakFinder breaks(text);
    // Dropping the breaks piece by piece gives the same pieces as dropping them from the whole text
    // first, since they are never commas.
    std::string stripped;
    size_t begin = 0, index = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        size_t end = comma == std::string_view::npos ? text.size() : comma;
        // The breaks around a record (the line feed after each ",") leave it whole; one inside it needs
        // a copy without them.
        while (begin < end && IsBreak(text[begin]))
            ++begin;
        while (end > begin && IsBreak(text[end - 1]))
            --end;
        const std::string_view piece = text.substr(begin, end - begin);
        if (breaks.NextFrom(begin) >= end) {
            if (piece.size() == length)
                records.AppendLasting(piece);
            else
                dropped({index, piece.size()});
        } else {
            StripBreaks(piece, stripped);
            if (stripped.size() == length)
                records.AppendCopy(stripped);
            else
                dropped({index, stripped.size()});
        }
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
        ++index;
    }
    return records;
}

StageRecords LoadStageText(std::string_view text, RecordKind kind, TextLife life, std::ostream& log) {
    size_t drops = 0;
    StageRecords records = ReadStageText(text, kind, life, [&](const DroppedPiece& piece) {
        if (drops++ < kLoggedDrops) log << "Error_DB_Length!:" << piece.index << ':' << piece.length << '\n';
    });
    if (drops > kLoggedDrops)
        log << "Error_DB_Length!: and " << drops - kLoggedDrops << " more pieces dropped\n";
    return records;
}

std::string JoinStageText(const StageRecords& records) {
    size_t size = 0;
    for (std::string_view record : records)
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
