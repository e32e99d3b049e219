#pragma once
// The UI language: chosen once from the device's system language as the main scene starts, kept in
// `langType` for every manager that formats a text per language, and written into the fixed captions.
// The words are data (assets/text/captions.tsv); a caption is bound to every element named for its key.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "progress/data_master.h"
#include "screens/language_table.h"

namespace qv {

class Text;

class LocalManager : public Behaviour, public SingleInstance<LocalManager> {
  public:
    std::string_view TypeName() const override { return "LocalManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    // Runs Init before any start hook, so every manager that formats a text finds the language chosen.
    void Awake() override;

    // Chooses the language and sets every caption of it, each once.
    void Init();

    // The caption keys: the fixed captions in their declaration order, then this game's own.
    static std::span<const std::string_view> CaptionKeys();
    // assets/text/captions.tsv, read on first use; throws LanguageTableError.
    static const LanguageTable& Captions();
    // The keys whose screen is not built yet: no element of the scene bears their name.
    std::vector<std::string> KeysWithoutWidget() const;

    DataMaster::LanguageType langType = DataMaster::LanguageType::English;
    // For each key of CaptionKeys, the elements named for it.
    std::vector<std::vector<Text*>> textCaptions;
};

}  // namespace qv
