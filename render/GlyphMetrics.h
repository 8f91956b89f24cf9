// Character advances of the faces that will show the metafile's texts, for the advance array
// that every text record carries. The faces opened are kept for the life of the program behind
// one lock, so metafiles may be written from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/DrawingSurface.h"

namespace sn {

// The font file that shows a logical font on this system, as fontconfig matches its face name,
// weight and slant ("Times New Roman" gives a metric twin such as Liberation Serif). Empty when
// nothing matches.
std::string MatchedFontFile(const LogicalFont& font);

// The advance of each character of text in the units of font.height: a character height of
// |height| is the face's em square, as a negative logical-font height means. Characters of the
// "Symbol" face are measured as the Greek letters that face shows for Latin ones ("s" is a sigma).
// Without a usable face every character advances 0.6 of the height.
std::vector<double> CharacterAdvances(const LogicalFont& font, std::u32string_view text);

}  // namespace sn
