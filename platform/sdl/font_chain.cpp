#include "platform/sdl/font_chain.h"

#include <filesystem>

#include "platform/host.h"
#include "platform/sdl/shared_shaping.h"

namespace qv::sdl {
namespace {

// Every open font holds its file open, and best-fit layout tries many sizes; the cap keeps the number of
// file handles small while the sizes a screen actually uses stay open.
constexpr std::size_t kMaxOpenFonts = 32;
constexpr int kProbeSize = 16;  // coverage does not depend on size

const char* const kNotoDir = "/usr/share/fonts/truetype/noto/";
const char* const kNotoCjkDir = "/usr/share/fonts/opentype/noto/";

std::string Noto(const char* file) {
    return (host::FontFolder(kNotoDir) / file).string();
}
std::string NotoCjk(const char* file) {
    return (host::FontFolder(kNotoCjkDir) / file).string();
}

}  // namespace

std::vector<FontLink> NotoFontChain() {
    // Faces of NotoSansCJK-*.ttc: 0 JP, 1 KR, 2 SC, 3 TC (4 is HK). Han text without a hint is most
    // likely Chinese, so Default takes the Simplified face.
    std::vector<long> cjkFaces(kScriptHintCount);
    cjkFaces[static_cast<int>(ScriptHint::Default)] = 2;
    cjkFaces[static_cast<int>(ScriptHint::Japanese)] = 0;
    cjkFaces[static_cast<int>(ScriptHint::Korean)] = 1;
    cjkFaces[static_cast<int>(ScriptHint::ChineseSimplified)] = 2;
    cjkFaces[static_cast<int>(ScriptHint::ChineseTraditional)] = 3;
    return {
        {Noto("NotoSans-Regular.ttf"), Noto("NotoSans-Bold.ttf"), {}, 0, false},
        {NotoCjk("NotoSansCJK-Regular.ttc"), NotoCjk("NotoSansCJK-Bold.ttc"), cjkFaces, 0, false},
        {Noto("NotoSansArabic-Regular.ttf"), Noto("NotoSansArabic-Bold.ttf"), {}, 0, false},
        {Noto("NotoSansThai-Regular.ttf"), Noto("NotoSansThai-Bold.ttf"), {}, 0, false},
        {Noto("NotoSansDevanagari-Regular.ttf"), Noto("NotoSansDevanagari-Bold.ttf"), {}, 0, false},
        // A CBDT font with a single strike of 109 px.
        {Noto("NotoColorEmoji.ttf"), "", {}, 109, true},
    };
}

FontChain::FontChain(std::vector<FontLink> links) : links_(std::move(links)) {
    probes_.assign(links_.size(), nullptr);
    probed_.assign(links_.size(), false);
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf did not start: ") + TTF_GetError();
        probed_.assign(links_.size(), true);
        return;
    }
    ttfStarted_ = true;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const FontLink& link = links_[i];
        // The fallbacks open on first use; a missing file is said now, with the rest.
        std::error_code ec;
        const bool present =
            i == 0 ? Probe(0) != nullptr : std::filesystem::is_regular_file(link.regular, ec);
        if (!present) {
            error_ += (error_.empty() ? "missing font: " : ", ") + link.regular;
            continue;
        }
        if (link.emoji && emojiLink_ < 0) emojiLink_ = static_cast<int>(i);
    }
    ok_ = !probes_.empty() && probes_.front() != nullptr;
    if (links_.empty()) error_ = "no fonts configured";
}

TTF_Font* FontChain::Probe(int link) const {
    if (!probed_[link]) {
        probed_[link] = true;
        const FontLink& l = links_[link];
        const SharedShaping shared(l.regular);
        probes_[link] = TTF_OpenFontIndex(l.regular.c_str(), l.strike > 0 ? l.strike : kProbeSize,
                                          l.faces.empty() ? 0 : l.faces.front());
    }
    return probes_[link];
}

FontChain::~FontChain() {
    // Fonts must close before SDL_ttf shuts FreeType down.
    for (auto& [key, open] : open_)
        TTF_CloseFont(open.font);
    for (TTF_Font* probe : probes_)
        if (probe) TTF_CloseFont(probe);
    if (ttfStarted_) TTF_Quit();
}

int FontChain::FirstProviding(char32_t c) const {
    for (std::size_t i = 0; i < probes_.size(); ++i)
        if (Provides(static_cast<int>(i), c)) return static_cast<int>(i);
    return -1;
}

bool FontChain::Provides(int link, char32_t c) const {
    TTF_Font* probe = Probe(link);
    return probe && TTF_GlyphIsProvided32(probe, c) != 0;
}

long FontChain::Face(int link, ScriptHint hint) const {
    const std::vector<long>& faces = links_[link].faces;
    auto index = static_cast<std::size_t>(hint);
    return index < faces.size() ? faces[index] : 0;
}

TTF_Font* FontChain::Font(int link, bool bold, int pixelSize, ScriptHint hint) {
    const FontLink& l = links_[link];
    if (l.strike > 0) return Probe(link);  // a bitmap font has only the one size it was probed at
    long face = Face(link, hint);
    if (bold && !l.bold.empty()) {
        if (TTF_Font* font = OpenCached({l.bold, face, pixelSize, false})) return font;
    }
    // No bold file (or it would not open): SDL_ttf emboldens the regular outlines instead.
    return OpenCached({l.regular, face, pixelSize, bold});
}

double FontChain::Scale(int link, int pixelSize) const {
    int strike = links_[link].strike;
    return strike > 0 ? static_cast<double>(pixelSize) / strike : 1.0;
}

std::string FontChain::Name(int link, ScriptHint hint) const {
    std::string name = std::filesystem::path(links_[link].regular).filename().string();
    if (!links_[link].faces.empty()) name += "#" + std::to_string(Face(link, hint));
    return name;
}

TTF_Font* FontChain::OpenCached(const Key& key) {
    auto found = open_.find(key);
    if (found != open_.end()) {
        found->second.lastUse = ++useClock_;
        return found->second.font;
    }
    const auto& [file, face, size, syntheticBold] = key;
    const SharedShaping shared(file);
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, face);
    if (!font) return nullptr;
    ++opened_;
    if (syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (open_.size() >= kMaxOpenFonts) EvictOldest();
    open_.emplace(key, Open{font, ++useClock_});
    return font;
}

void FontChain::EvictOldest() {
    auto oldest = open_.begin();
    for (auto it = open_.begin(); it != open_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
}

}  // namespace qv::sdl
