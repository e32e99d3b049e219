#pragma once
// The game's fixed sizes and the UI language type.

#include "core/rules/chapters.h"
#include "platform/system.h"

namespace qv {

struct DataMaster {
    static constexpr int stageMax = rules::kStageCount;
    static constexpr int chapterMax = rules::kChapterCount;

    // The numbers are fixed: other tables are indexed by them.
    enum class LanguageType {
        English = 0,
        Korean = 1,
        ChineseSm = 2,
        ChineseTr = 3,
        Japanese = 4,
        Spanish = 5,
        Portuguese = 6,
        Russian = 7,
        Italian = 8,
        German = 9,
        French = 10,
        Indonesian = 11,
        Thai = 12,
        Arabic = 13,
        Vietnamese = 14,
        Hindi = 15,
    };

    // The UI language of a system language; no system language selects Hindi.
    static LanguageType LanguageOf(SystemLanguage language);
};

}  // namespace qv
