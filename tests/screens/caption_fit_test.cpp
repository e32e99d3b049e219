// Every caption of every language laid out with the real fonts in its widget of the real main scene, at the
// window's default size, where it is drawn once its popup shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/text_render.h"
#include "platform/text_prepare.h"
#include "platform/ui.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

using L = DataMaster::LanguageType;

// The face a device in this language draws Han characters with, as the renderer picks it.
sdl::ScriptHint HintOf(L language) {
    switch (language) {
        case L::Japanese:
            return sdl::ScriptHint::Japanese;
        case L::Korean:
            return sdl::ScriptHint::Korean;
        case L::ChineseSm:
            return sdl::ScriptHint::ChineseSimplified;
        case L::ChineseTr:
            return sdl::ScriptHint::ChineseTraditional;
        default:
            return sdl::ScriptHint::Default;
    }
}

class CaptionFitTest : public test::MainSceneTest {
  protected:
    CaptionFitTest() {
        game.Resize(450, 800);
        game.Frames(2);
    }

    // Fails naming the widget, the language and the sizes when the text, at the size it is drawn, is wider
    // than its rect, or its lines are taller than it, or a word is cut.
    void ExpectFits(const Text& widget, const std::string& text, L language, std::string_view name) {
        const std::optional<ShownPlace> place = PlaceWhenShown(*widget.element());
        ASSERT_TRUE(place) << name;
        sdl::TextStyle style = sdl::StyleFor(widget, place->scale, place->size);
        const int boxWidth = static_cast<int>(std::lround(place->size.x * place->scale.x));
        const int boxHeight = static_cast<int>(std::lround(place->size.y * place->scale.y));
        sdl::TextRenderer& fonts = sdl::TextRenderer::Get();
        const auto [width, height] = fonts.Measure(text, style, HintOf(language));
        const bool fits = fonts.Fits(text, style, HintOf(language), boxWidth, boxHeight);
        EXPECT_TRUE(fits) << name << " in \"" << LanguageTable::Code(language) << "\": \"" << text << "\" is "
                          << width << " x " << height << " px at "
                          << fonts.FittedPixelSize(text, style, HintOf(language)) << " px, its widget "
                          << boxWidth << " x " << boxHeight << " px";
    }
};

TEST_F(CaptionFitTest, EveryCaptionFitsItsWidgetInEveryLanguage) {
    const auto keys = LocalManager::CaptionKeys();
    const LocalManager& local = Instance<LocalManager>();
    for (int l = 0; l < LanguageTable::kLanguageCount; ++l) {
        const auto language = static_cast<L>(l);
        for (size_t k = 0; k < keys.size(); ++k)
            for (const Text* widget : local.textCaptions[k])
                ExpectFits(*widget, LocalManager::Captions().Get(keys[k], language), language, keys[k]);
    }
}

// The labels with numbers, at their longest: the last chapter and the twentieth stage of one.
TEST_F(CaptionFitTest, TheChapterAndStageLabelsFitInEveryLanguage) {
    UIManager& ui = Instance<UIManager>();
    for (int l = 0; l < LanguageTable::kLanguageCount; ++l) {
        const auto language = static_cast<L>(l);
        const std::string stage = ChapterStageLabel(language, 76, 20);
        ExpectFits(*Instance<MenuManager>().textCurrentStage, stage, language, "the menu's textCurrentStage");
        ExpectFits(*ui.textCurrentStage, stage, language, "the round's textCurrentStage");
        ExpectFits(*ui.textClearStage, stage, language, "textClearStage");
        ExpectFits(*ui.textClearChapterTitle, ChapterLabel(language, 76), language, "textClearChapterTitle");
        ExpectFits(*Instance<PlayerInfoManager>().textGalleyNum, ChapterLabel(language, 76), language,
                   "textGalleyNum");
    }
}

// The gallery's gift captions, each kind in every language.
TEST_F(CaptionFitTest, TheGiftCaptionsFitInEveryLanguage) {
    const Text& widget = *Instance<PlayerInfoManager>().textUnlockGift;
    for (int l = 0; l < LanguageTable::kLanguageCount; ++l)
        for (auto kind : {rules::GiftKind::Skin, rules::GiftKind::Color, rules::GiftKind::Pattern,
                          rules::GiftKind::ProfileImage})
            ExpectFits(widget, GalleryGiftCaption(static_cast<L>(l), kind), static_cast<L>(l),
                       "textUnlockGift");
}

}  // namespace
}  // namespace qv
