#pragma once
// The fallback chain of font files behind every caption, and the fonts opened from it. A character is drawn
// with the first font of the chain that has it, so one caption may mix several files.

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace qv::sdl {

// Picks the CJK face for Han characters: the same character is drawn differently in each region.
enum class ScriptHint { Default, Japanese, Korean, ChineseSimplified, ChineseTraditional };
inline constexpr int kScriptHintCount = 5;

struct FontLink {
    std::string regular;  // path of the regular file
    std::string bold;     // path of the bold file; empty when the family has none (bold is then synthesised)
    // For a font collection, the face to open for each ScriptHint; empty for single-face files.
    std::vector<long> faces;
    int strike = 0;      // bitmap-only fonts: the one size they open at; runs are scaled from it
    bool emoji = false;  // preferred for characters shown as emoji
};

// The system's Noto fonts: Sans, CJK, Arabic, Thai, Devanagari, colour emoji.
std::vector<FontLink> NotoFontChain();

class FontChain {
  public:
    explicit FontChain(std::vector<FontLink> links);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    bool ok() const { return ok_; }  // the first link, the primary font, opened
    const std::string& error() const { return error_; }

    int FirstProviding(char32_t c) const;  // index of the first link that has c, -1 when none
    bool Provides(int link, char32_t c) const;
    int EmojiLink() const { return emojiLink_; }  // -1 when the chain has no emoji font file
    bool IsBitmap(int link) const { return links_[link].strike > 0; }

    // The font of a link at a size, opened on first use; null if the file no longer opens. Bitmap links
    // ignore the size (see Scale). The pointer is only good until the next call: old sizes get closed.
    TTF_Font* Font(int link, bool bold, int pixelSize, ScriptHint hint);
    // How much a run drawn with Font() must be scaled to reach pixelSize.
    double Scale(int link, int pixelSize) const;
    std::string Name(int link, ScriptHint hint) const;  // file name, with "#face" for a collection
    // Fonts opened at a size by Font() since the chain was made, reopenings of closed ones included.
    long opened() const { return opened_; }

  private:
    using Key = std::tuple<std::string, long, int, bool>;  // file, face, size, synthetic bold
    struct Open {
        TTF_Font* font;
        std::uint64_t lastUse;
    };

    long Face(int link, ScriptHint hint) const;
    // The link's font for coverage queries, opened when first asked for: most captions never leave the
    // first font, and an open CJK or emoji face holds megabytes of tables.
    TTF_Font* Probe(int link) const;
    TTF_Font* OpenCached(const Key& key);
    void EvictOldest();

    std::vector<FontLink> links_;
    // One font per link for coverage queries; null where the file is missing or not opened yet.
    mutable std::vector<TTF_Font*> probes_;
    mutable std::vector<bool> probed_;  // the link's probe was tried
    std::map<Key, Open> open_;
    std::uint64_t useClock_ = 0;
    long opened_ = 0;
    int emojiLink_ = -1;
    bool ttfStarted_ = false;
    bool ok_ = false;
    std::string error_;
};

}  // namespace qv::sdl
