// Character advances of the faces that will show the metafile's texts.
#include "render/GlyphMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <strings.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace sn {
namespace {

// The Latin letters of the Symbol face's encoding and the Greek letters it shows for them.
char32_t SymbolFaceCharacter(char32_t c) {
  static constexpr char32_t kLower[26] = {U'α', U'β', U'χ', U'δ', U'ε', U'φ', U'γ', U'η', U'ι',
                                          U'ϕ', U'κ', U'λ', U'μ', U'ν', U'ο', U'π', U'θ', U'ρ',
                                          U'σ', U'τ', U'υ', U'ϖ', U'ω', U'ξ', U'ψ', U'ζ'};
  static constexpr char32_t kUpper[26] = {U'Α', U'Β', U'Χ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι',
                                          U'ϑ', U'Κ', U'Λ', U'Μ', U'Ν', U'Ο', U'Π', U'Θ', U'Ρ',
                                          U'Σ', U'Τ', U'Υ', U'ς', U'Ω', U'Ξ', U'Ψ', U'Ζ'};
  if (c >= U'a' && c <= U'z') return kLower[c - U'a'];
  if (c >= U'A' && c <= U'Z') return kUpper[c - U'A'];
  return c;
}

// A fontconfig configuration of its own (released again, unlike the shared default one), the
// FreeType library and the faces opened so far, kept for the life of the program. Neither the
// map nor a FreeType face may be used by two threads at once: every use holds Lock().
class FaceCache {
 public:
  FaceCache() : config_(FcInitLoadConfigAndFonts()) {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FaceCache() {
    for (auto& [key, face] : faces_) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library_ != nullptr) FT_Done_FreeType(library_);
    if (config_ != nullptr) FcConfigDestroy(config_);
  }
  FaceCache(const FaceCache&) = delete;
  FaceCache& operator=(const FaceCache&) = delete;

  // The face for a logical font, or nullptr when none can be opened.
  FT_Face Face(const LogicalFont& font) {
    const auto key = std::make_tuple(font.faceName, font.weight, font.italic);
    if (const auto found = faces_.find(key); found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    int index = 0;
    const std::string file = MatchedFile(font, index);
    if (library_ != nullptr && !file.empty() &&
        FT_New_Face(library_, file.c_str(), index, &face) != 0) {
      face = nullptr;
    }
    faces_.emplace(key, face);
    return face;
  }

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }

  std::string MatchedFile(const LogicalFont& font, int& index) {
    FcPattern* pattern = config_ == nullptr ? nullptr : FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.faceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.weight));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    std::string file;
    if (match != nullptr) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
        file = reinterpret_cast<const char*>(path);
      }
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
  }

 private:
  FcConfig* config_{nullptr};
  FT_Library library_{nullptr};
  std::map<std::tuple<std::string, std::int32_t, bool>, FT_Face> faces_;
  std::mutex mutex_;
};

FaceCache& Faces() {
  static FaceCache cache;
  return cache;
}

}  // namespace

std::string MatchedFontFile(const LogicalFont& font) {
  int index = 0;
  FaceCache& faces = Faces();
  const auto lock = faces.Lock();
  return faces.MatchedFile(font, index);
}

std::vector<double> CharacterAdvances(const LogicalFont& font, std::u32string_view text) {
  const double em = std::abs(static_cast<double>(font.height));
  std::vector<double> advances(text.size(), 0.6 * em);
  FaceCache& faces = Faces();
  const auto lock = faces.Lock();
  FT_Face face = faces.Face(font);
  if (face == nullptr || face->units_per_EM == 0) return advances;
  const bool symbolFace = strcasecmp(font.faceName.c_str(), "Symbol") == 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = symbolFace ? SymbolFaceCharacter(text[i]) : text[i];
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) {
      advances[i] = em * static_cast<double>(advance) / face->units_per_EM;
    }
  }
  return advances;
}

}  // namespace sn
