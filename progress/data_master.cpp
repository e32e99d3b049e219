/*
 * Turns the system's language setting into the UI language with a single stateless switch that has
 * an answer for every input.
 */
#include "progress/data_master.h"

namespace qv {

DataMaster::LanguageType DataMaster::LanguageOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Korean:
            return LanguageType::Korean;
        case SystemLanguage::Japanese:
            return LanguageType::Japanese;
        // Chinese without a stated script is treated as Simplified.
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return LanguageType::ChineseSm;
        case SystemLanguage::ChineseTraditional:
            return LanguageType::ChineseTr;
        case SystemLanguage::Spanish:
            return LanguageType::Spanish;
        case SystemLanguage::Portuguese:
            return LanguageType::Portuguese;
        case SystemLanguage::Russian:
            return LanguageType::Russian;
        case SystemLanguage::Italian:
            return LanguageType::Italian;
        case SystemLanguage::German:
            return LanguageType::German;
        case SystemLanguage::French:
            return LanguageType::French;
        case SystemLanguage::Indonesian:
            return LanguageType::Indonesian;
        case SystemLanguage::Thai:
            return LanguageType::Thai;
        case SystemLanguage::Arabic:
            return LanguageType::Arabic;
        case SystemLanguage::Vietnamese:
            return LanguageType::Vietnamese;
        // English has no case of its own and arrives here along with every system language not
        // listed above. A new UI language needs its own case, or its players get English.
        default:
            return LanguageType::English;
    }
}

}  // namespace qv
