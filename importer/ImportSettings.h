// How an imported table is read: text layout, columns, run-out marks and stress unit.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <string>
#include <vector>

namespace sn {

enum class TextEncoding { Utf8, Utf16, Cp932 };  // Utf8 with or without BOM; Utf16 by its BOM
enum class Delimiter { Comma, Semicolon, Tab, Blanks };
// How a row tells a run-out: by the words of a column, not at all (every specimen broke), or by
// the cycles reaching a limit (the test was stopped there).
enum class RunOutRule { Column, AllBroken, CyclesLimit };
enum class StressUnit { MPa, Ksi, NPerMm2 };

// 1 ksi in MPa: 1000 lbf/in² = 4.4482216152605 N / 6.4516e-4 m².
inline constexpr double kMPaPerKsi = 6.894757293168361;

// The words that mean run-out and broken when nothing else is chosen. An empty cell means
// broken; 1 means run-out (and 0 broken) also when the column holds nothing but 0 and 1.
std::vector<std::string> DefaultRunOutWords();
std::vector<std::string> DefaultBrokenWords();

struct ImportSettings {
  TextEncoding encoding{TextEncoding::Utf8};  // text files only
  Delimiter delimiter{Delimiter::Comma};      // text files only
  bool decimalComma{false};                   // numbers written 12,5 (text files only)
  std::string sheet;                          // workbook sheet; empty: the first
  bool headerRow{true};                       // the first non-blank row names the columns
  int stressColumn{0};                        // 0-based column of the stress
  int cyclesColumn{1};                        // 0-based column of the cycles
  int runOutColumn{-1};                       // 0-based column of the marks, -1 none
  RunOutRule runOutRule{RunOutRule::AllBroken};
  double runOutCycles{0};                                      // limit of RunOutRule::CyclesLimit
  std::vector<std::string> runOutWords{DefaultRunOutWords()};  // marks of a run-out
  std::vector<std::string> brokenWords{DefaultBrokenWords()};  // marks of a broken specimen
  StressUnit unit{StressUnit::MPa};
  bool stressRange{false};  // the column holds the stress range: amplitude = range / 2
  bool skipBadRows{false};  // leave out rows in error instead of refusing the import
};

// Names for the settings as the command line spells them ("comma", "ksi", ...).
const char* DelimiterName(Delimiter d);
const char* EncodingName(TextEncoding e);
const char* UnitName(StressUnit u);

}  // namespace sn
