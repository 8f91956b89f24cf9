// Number formats of the result fields, on the number texts of the output files.
#include "analysis/Formats.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "output/NumberText.h"

namespace sn {

std::string FormatScientific4(double value) {
  if (value == 0.0) return "0.0000E+0";  // also -0.0, which the field shows unsigned
  return out::FormatResult(value);
}

std::string FormatWholeNumber(double value) {
  const double whole = std::round(value);
  if (whole == 0.0) return "";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

std::string FormatGeneral(double value) {
  // The files print a value below 1 without the zero before the point; a text box shows it.
  const std::string text = out::ShortestGeneral(value);
  if (text.front() == '.') return "0" + text;
  if (text.compare(0, 2, "-.") == 0) return "-0" + text.substr(1);
  return text;
}

}  // namespace sn
