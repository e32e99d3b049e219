/*
 * Builds the labels in layers: the word for the language, then a space and the chapter number,
 * then a hyphen and the stage's place. ChapterStageLabel extends ChapterLabel, so a change of
 * wording or spacing reaches both.
 */
#include "screens/chapter_label.h"

namespace qv {

namespace {

std::string ChapterWord(DataMaster::LanguageType language) {
    using L = DataMaster::LanguageType;
    switch (language) {
        case L::Korean:
            return "챕터";
        case L::Japanese:
            return "チャプター";
        case L::Spanish:
        case L::Portuguese:
            return "Capítulo";
        case L::Russian:
            return "Глава";
        case L::Italian:
            return "Capitolo";
        case L::German:
            return "Kapitel";
        case L::French:
            return "Chapitre";
        case L::Indonesian:
            return "Bab";
        // Any language without a case above gets the English word in capitals.
        default:
            return "CHAPTER";
    }
}

}  // namespace

std::string ChapterLabel(DataMaster::LanguageType language, int chapter) {
    return ChapterWord(language) + " " + std::to_string(chapter);
}

std::string ChapterStageLabel(DataMaster::LanguageType language, int chapter, int stageInChapter) {
    return ChapterLabel(language, chapter) + "-" + std::to_string(stageInChapter);
}

}  // namespace qv
