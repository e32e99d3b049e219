#pragma once
// Splits one line of text into runs that one font can shape in one direction, and puts the runs in the
// order they are seen. The bidi rules are the Unicode algorithm's for a single paragraph without explicit
// embeddings: right-to-left text, with numbers and left-to-right words nested in it (and the reverse).

#include <string_view>
#include <vector>

#include "platform/sdl/font_chain.h"
#include "platform/sdl/text_unicode.h"

namespace qv::sdl {

struct RunSpan {
    std::size_t begin = 0, end = 0;  // code point range in the line
    int link = -1;                   // font chain link; -1 when no font has these characters
    Script script = Script::Common;
    int level = 0;  // bidi embedding level: odd levels read right to left
    bool rtl() const { return level % 2 == 1; }
};

// The direction of the first strong character, left to right when there is none.
Direction ParagraphDirection(std::u32string_view text);

// Runs in reading order. Each grapheme takes the first font of the chain that has its base character;
// spaces and punctuation stay in the run around them when its font has them.
std::vector<RunSpan> Itemize(std::u32string_view line, Direction paragraph, const FontChain& fonts);

// Reorders runs from reading order to display order, left to right.
void ToVisualOrder(std::vector<RunSpan>& runs);

}  // namespace qv::sdl
