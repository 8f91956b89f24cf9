// Fuzz target of the whole analysis: the bytes are a test-result file and a set of options; the
// file is loaded, RunAnalysis draws the diagram and the results file, the metafile and the bitmap
// are written to a temporary folder. No input may crash, hang or trip a sanitizer, and no output
// may carry a number that is not finite.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/RunAnalysis.h"
#include "analysis/Session.h"
#include "core/Arithmetic.h"
#include "core/NumberText.h"
#include "core/TestFile.h"
#include "fuzz/RecordChecks.h"
#include "output/BitmapFile.h"
#include "output/MetafileExport.h"
#include "output/ResultsFile.h"
#include "render/ScreenCanvas.h"

namespace {

namespace fs = std::filesystem;

// Answers every question with the answer it is given; checks that every message says something.
class ScriptedUi : public sn::UserInterface {
 public:
  explicit ScriptedUi(sn::MessageAnswer answer) : answer_(answer) {}
  sn::MessageAnswer ShowMessage(std::string_view text,
                                sn::MessageIcon /*icon*/,
                                sn::MessageButtons /*buttons*/) override {
    SN_FUZZ_CHECK(!text.empty());
    return answer_;
  }

 private:
  sn::MessageAnswer answer_;
};

// A drawing surface that keeps nothing: the run's drawing is exercised, not stored.
class NullSurface : public sn::DrawingSurface {
 public:
  void Clear(sn::Colour) override {}
  void SelectPen(const sn::Pen&) override {}
  void SelectBrush(const sn::Brush&) override {}
  void SelectFont(const sn::LogicalFont&) override {}
  void SetTextColor(sn::Colour) override {}
  void MoveTo(sn::Point) override {}
  void LineTo(sn::Point) override {}
  void Polygon(std::span<const sn::Point>) override {}
  void Rectangle(const sn::Box&) override {}
  void Ellipse(const sn::Box&) override {}
  void TextOut(sn::Point, std::string_view, sn::TextAlign) override {}
};

// Option texts the input picks from: ordinary values, the edges and absurd ones.
constexpr std::array<const char*, 16> kTexts = {
    "",    "abc", "0",   "-1e20", "1e20", "1e400", "1e-300", "1e6",
    "100", "500", "1e4", "1e8",   "50",   "1e30",  "-5",     "1000000.1"};

const char* Text(std::uint8_t byte) { return kTexts[byte % kTexts.size()]; }

fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path f =
        fs::temp_directory_path() / ("sn_run_fuzz_" + std::to_string(static_cast<long>(getpid())));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The options: 8 bytes, then the file's bytes.
struct Options {
  static constexpr std::size_t kSize = 8;
  explicit Options(const std::uint8_t* b) {
    doubleLog = (b[0] & 1) != 0;
    model = (b[0] >> 1) & 3;
    ignoreRange = (b[0] & 8) != 0;
    ignoreCount = (b[0] & 16) != 0;
    answerOk = (b[0] & 32) != 0;
    manualScale = (b[0] & 64) != 0;
    grid = (b[0] & 128) != 0;
    psn = b[1] % 7;  // 0: off; 1: on, no option; 2..6: options 1..5
    markerShape = b[1] / 7 % 4;
    for (int k = 0; k < 4; ++k) scale[k] = Text(b[2 + k]);
    fatigueLimit = Text(b[6]);
    psnText = Text(b[7]);
  }
  bool doubleLog, ignoreRange, ignoreCount, answerOk, manualScale, grid;
  int model, psn, markerShape;
  std::array<const char*, 4> scale{};
  const char* fatigueLimit;
  const char* psnText;
};

void Apply(const Options& o, sn::Session& s) {
  static constexpr std::array<const char*, 4> kModels = {"linear model", "curve model",
                                                         "bilinear model", "hyperbola model"};
  auto& settings = s.settings;
  settings.axisName = o.doubleLog ? "Double logarithmic" : "Semi-logarithmic";
  settings.modelWord = kModels[static_cast<std::size_t>(o.model)];
  settings.modelName = settings.axisName + " " + settings.modelWord;
  settings.ignoreStressRange = o.ignoreRange;
  settings.ignoreDataCount = o.ignoreCount;
  settings.psnEnabled = o.psn > 0;
  settings.psnSet = o.psn > 1 ? o.psn - 1 : 0;
  settings.psnProbability = sn::NumericTextValue(o.psnText);
  settings.psnCoefficient = std::fabs(sn::NumericTextValue(o.psnText));
  auto& drawing = s.drawing;
  drawing.manualScale = o.manualScale;
  drawing.lifeLowerText = o.scale[0];
  drawing.lifeUpperText = o.scale[1];
  drawing.stressLowerText = o.scale[2];
  drawing.stressUpperText = o.scale[3];
  drawing.frameType = o.grid ? sn::FrameType::FT2 : sn::FrameType::FT1;
  drawing.markerShape = o.markerShape;
}

// No output may show a number that is not finite.
void CheckFinite(const std::string& text) {
  for (const char* word : {"inf", "INF", "nan", "NAN"}) {
    SN_FUZZ_CHECK(text.find(word) == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < Options::kSize) return 0;
  const Options options(bytes);
  const fs::path input = Folder() / "input.txt";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes + Options::kSize),
              static_cast<std::streamsize>(size - Options::kSize));
  }

  sn::Session session;
  Apply(options, session);
  ScriptedUi ui(options.answerOk ? sn::MessageAnswer::Ok : sn::MessageAnswer::Cancel);
  bool loaded = false;
  try {
    loaded =
        sn::LoadTestFile(session.data, session.settings, input.string(), options.fatigueLimit, ui);
  } catch (const sn::LogDomainError&) {
    // The guarded logarithm's stop: the command ends with its message.
  }
  if (!loaded) return 0;

  NullSurface surface;
  sn::ScreenCanvas canvas(surface);
  try {
    sn::RunAnalysis(session, canvas, ui);
  } catch (const sn::LogDomainError&) {
  }
  CheckFinite(session.fields.Text4 + session.fields.Text5 + session.fields.Text6 +
              session.fields.Text7);

  const fs::path results = Folder() / "results.dat";
  if (sn::SaveResultsFile(results.string(), session.data, session.settings, session.result, ui)) {
    CheckFinite(ReadAll(results));
  }
  sn::ExportMetafile((Folder() / "diagram.emf").string(), session.data, session.settings,
                     session.drawing, session.result, session.scale, ui);
  const std::uint32_t pixels[4] = {0xFFFFFFFF, 0xFF000000, 0xFF00FF00, 0xFF0000FF};
  sn::WriteBitmapFile((Folder() / "diagram.bmp").string(), {2, 2, 2, pixels}, ui);
  return 0;
}
