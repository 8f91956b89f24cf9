// The analysis report as an A4 PDF.
#include "output/ReportPdf_qt.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/NumberText.h"
#include "output/DiagramExport_qt.h"
#include "render/CurveSampling.h"
#include "render/PainterSurface_qt.h"

#ifndef SN_PROGRAM_VERSION
// Without a version from the build, the program line shows empty parentheses after "sncurve". Any
// definition must be a string literal, because the report wraps it in QStringLiteral.
#define SN_PROGRAM_VERSION ""
#endif

namespace sn {
namespace {

// At 1200 units per inch a millimetre is 1200 / 25.4 ≈ 47.24 units, so the 18 mm margin is about
// 850 units on each side.
constexpr int kResolution = 1200;  // device units per inch
constexpr double kMarginMm = 18.0;
// The most specimens the data table lists.
constexpr std::size_t kReportedSpecimens = 1000;

// Every std::string shown in the report is read as UTF-8 here, except file names and paths, which
// go through PathText.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every number of the data summary, the settings and the data table is formatted by
// FormatShortest.
QString Number(double value) { return Q(FormatShortest(value)); }

// Builds the header and the rows of each section table, keeping the order of the texts.
QStringList QList(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << Q(text);
  return list;
}

// A file name or path as the system gave its bytes: UTF-8 as it reads, and every byte that is
// not part of a valid UTF-8 sequence shown as \xHH, so that such a name is still recorded.
QString PathText(const std::string& bytes) {
  // The bytes are walked one sequence at a time. Example: "a\xFFb" gives "a", then "\xFF" (0xFF
  // opens no sequence), then "b".
  QString text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Classified by the high bits: 0xxxxxxx opens 1 byte, 110xxxxx opens 2, 1110xxxx opens 3,
    // 11110xxx opens 4. A continuation byte (10xxxxxx) or 0xF8 and above gets 0.
    std::size_t length = 0;  // of the sequence the lead byte opens; 0: no lead byte
    if (lead < 0x80) {
      length = 1;
    } else if ((lead >> 5) == 0x6) {
      length = 2;
    } else if ((lead >> 4) == 0xE) {
      length = 3;
    } else if ((lead >> 3) == 0x1E) {
      length = 4;
    }
    // A sequence cut off by the end of the bytes is not decoded. Its lead byte is escaped, and
    // each byte after it is then tried on its own.
    const QString piece = length == 0 || i + length > bytes.size()
                              ? QString()
                              : QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length));
    // A sequence decodes to one code point (two UTF-16 units above the BMP) without U+FFFD.
    if (!piece.isEmpty() && !piece.contains(QChar::ReplacementCharacter)) {
      text += piece;
      i += length;
    } else {
      // Only the lead byte is consumed, so the bytes after it are examined again. 0x5 prints as
      // "\x05" and 0xab as "\xAB".
      text += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
      ++i;
    }
  }
  return text;
}

// Shows the two "ignore a condition" settings as yes or no.
QString YesNo(bool value) { return value ? QStringLiteral("する") : QStringLiteral("しない"); }

// The families are tried in order: the proportional face first, then the fixed-width one as a
// fallback.
QFont TextFont(double points, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// The fixed-width face, for hashes and number columns.
QFont FixedFont(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("IPAGothic")});
  font.setPointSizeF(points);
  return font;
}

// Lays out the report top to bottom, beginning a new page where the next block does not fit.
class ReportLayout {
 public:
  // The members are initialised in declaration order, and unitsPerMm_ is declared before left_,
  // top_, width_ and bottom_, which call Mm. The writer's page layout and resolution must already
  // be set, since width() and height() are read here. For A4 this gives a text width of about 210
  // − 36 = 174 mm.
  ReportLayout(QPdfWriter& writer, QPainter& painter)
      : writer_(writer),
        painter_(painter),
        unitsPerMm_(kResolution / 25.4),
        left_(Mm(kMarginMm)),
        top_(Mm(kMarginMm)),
        width_(writer.width() - 2 * Mm(kMarginMm)),
        bottom_(writer.height() - Mm(kMarginMm)),
        y_(top_) {}

  // Converts millimetres to device units; 10 mm is about 472 units.
  double Mm(double mm) const { return mm * unitsPerMm_; }

  void Title(const QString& text) {
    // A title is not checked against the page end; it is drawn where the cursor stands.
    Block(text, TextFont(16, true), 0, width_, Qt::TextWordWrap);
    y_ += Mm(2);
  }

  // A heading stays on one page with the first keepMm of what follows it.
  void Heading(const QString& text, double keepMm = 12) {
    // The 4 mm gap comes first, so the test includes it. If the heading and keepMm of what follows
    // do not fit, both move to a new page.
    y_ += Mm(4);
    const QFont font = TextFont(11.5, true);
    const double height = Height(text, font, width_, Qt::TextWordWrap);
    FitOrBreak(height + Mm(keepMm));
    Block(text, font, 0, width_, Qt::TextWordWrap);
    // The rule is drawn under the heading text at the cursor that Block left, then the cursor
    // moves down 1.5 mm.
    painter_.setPen(QPen(Qt::black, Mm(0.2)));
    painter_.drawLine(QPointF(left_, y_), QPointF(left_ + width_, y_));
    y_ += Mm(1.5);
  }

  void Paragraph(const QString& text, const QFont& font = TextFont(9)) {
    // The whole paragraph moves to a new page if it does not fit below the cursor; it is never
    // split.
    FitOrBreak(Height(text, font, width_, Qt::TextWordWrap));
    Block(text, font, 0, width_, Qt::TextWordWrap);
  }

  // A caption and its value beside it, the value wrapping in its column.
  void Pair(const QString& caption, const QString& value, const QFont& valueFont = TextFont(9)) {
    const QFont captionFont = TextFont(9);
    // The caption column is 58 mm, but its text is wrapped 2 mm narrower, leaving a gap before the
    // value.
    const double captionWidth = Mm(58);
    const double valueWidth = width_ - captionWidth;
    // Wrapping anywhere lets paths and SHA-256 hashes, which have no spaces, break inside a word.
    const int flags = Qt::TextWrapAnywhere;
    // The line takes the height of the taller of its two columns.
    const double height = std::max(Height(caption, captionFont, captionWidth - Mm(2), flags),
                                   Height(value, valueFont, valueWidth, flags));
    FitOrBreak(height);
    Draw(caption, captionFont, 0, y_, captionWidth - Mm(2), flags);
    Draw(value, valueFont, captionWidth, y_, valueWidth, flags);
    y_ += height + Mm(0.6);
  }

  // A table with a header row under its caption (none when empty), ruled above and below its
  // header and at its end; widths in millimetres, right-aligned columns marked, their figures
  // set in the fixed-width face so that digits line up. A table that fits on a page is kept on
  // one with its caption; a longer one goes on over the next pages, its header repeated.
  void Table(const QString& caption,
             const QStringList& header,
             const std::vector<QStringList>& rows,
             const std::vector<double>& widthsMm,
             const std::vector<bool>& right) {
    const QFont captionFont = TextFont(9, true);
    const QFont headFont = TextFont(8.5, true);
    const QFont textFont = TextFont(8.5);
    const QFont numberFont = FixedFont(8.5);
    // Every row has the same height, measured from the fixed-width face plus 0.8 mm. Header rows
    // and text cells use that height too.
    const double rowHeight = QFontMetricsF(numberFont, &writer_).height() + Mm(0.8);
    const double captionHeight =
        caption.isEmpty() ? 0 : Height(caption, captionFont, width_, Qt::TextWordWrap) + Mm(0.8);
    // The caption, the header and the data rows, plus 2 mm for the end rule.
    const double wholeHeight =
        captionHeight + static_cast<double>(rows.size() + 1) * rowHeight + Mm(2);
    y_ += Mm(1);
    // A table that fits on a page moves to a new page whole if needed. A longer one only needs
    // room for its caption and three rows (the header and two data rows), then splits.
    FitOrBreak(wholeHeight <= bottom_ - top_ ? wholeHeight : captionHeight + 3 * rowHeight);
    if (!caption.isEmpty()) Block(caption, captionFont, 0, width_, Qt::TextWordWrap);
    double tableWidth = 0;
    for (const double w : widthsMm) tableWidth += Mm(w);
    // The rules stop at the sum of the column widths, but never go past the printable width.
    tableWidth = std::min(tableWidth, width_);
    const auto rule = [&](double width) {
      painter_.setPen(QPen(Qt::black, Mm(width)));
      painter_.drawLine(QPointF(left_, y_), QPointF(left_ + tableWidth, y_));
    };
    const auto row = [&](const QStringList& cells, const QFont* font) {
      double x = 0;
      painter_.setPen(Qt::black);
      // Cells beyond the listed widths are not drawn. A column missing from `right` is
      // left-aligned.
      for (qsizetype i = 0; i < cells.size() && i < static_cast<qsizetype>(widthsMm.size()); ++i) {
        const double w = Mm(widthsMm[static_cast<std::size_t>(i)]);
        const bool alignRight =
            static_cast<std::size_t>(i) < right.size() && right[static_cast<std::size_t>(i)];
        // A given font (the header's) wins. Otherwise right-aligned cells use the fixed-width face
        // and the others the text face.
        painter_.setFont(font != nullptr ? *font : alignRight ? numberFont : textFont);
        painter_.drawText(
            QRectF(left_ + x + Mm(1), y_, w - Mm(2), rowHeight),
            static_cast<int>(
                ((alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter).toInt()),
            cells[i]);
        x += w;
      }
      y_ += rowHeight;
    };
    const auto head = [&] {
      rule(0.3);
      row(header, &headFont);
      rule(0.15);
    };
    head();
    for (const QStringList& cells : rows) {
      // Before each row that would pass the bottom, the page is closed with a rule. The header is
      // repeated on the next page.
      if (y_ + rowHeight > bottom_) {
        rule(0.3);
        NewPage();
        head();
      }
      row(cells, nullptr);
    }
    rule(0.3);
    y_ += Mm(1.5);
  }

  // A drawing at the given size, centred (the diagram at its physical size).
  void Picture(const CanvasPicture& picture,
               double widthMm = kDiagramWidthMm,
               double heightMm = kDiagramHeightMm) {
    // The width is limited to the printable width, and the height is scaled by the same factor to
    // keep the proportions. A 200 mm by 100 mm drawing on a 174 mm text width prints 174 mm by 87
    // mm. widthMm must be positive, because it is the divisor.
    const double w = Mm(std::min(widthMm, width_ / unitsPerMm_));
    const double h = Mm(heightMm) * w / Mm(widthMm);
    FitOrBreak(h + Mm(2));
    DrawCanvasPicture(painter_, QRectF(left_ + (width_ - w) / 2, y_, w, h), picture);
    painter_.setPen(QPen(Qt::gray, Mm(0.1)));
    // With no brush, the grey frame does not paint over the drawing it surrounds.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(left_ + (width_ - w) / 2, y_, w, h));
    y_ += h + Mm(2);
  }

 private:
  // The box is 1e9 units tall, so the height is measured without a limit. The painter's font is
  // left set as a side effect.
  double Height(const QString& text, const QFont& font, double width, int flags) const {
    painter_.setFont(font);
    return painter_.boundingRect(QRectF(0, 0, width, 1e9), flags, text).height();
  }

  // x is measured from the left margin, while y is an absolute page position.
  void Draw(const QString& text, const QFont& font, double x, double y, double width, int flags) {
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    painter_.drawText(QRectF(left_ + x, y, width, 1e9), flags, text);
  }

  // The height is measured before drawing, so the cursor moves by what was drawn plus 0.8 mm.
  void Block(const QString& text, const QFont& font, double x, double width, int flags) {
    const double height = Height(text, font, width, flags);
    Draw(text, font, x, y_, width, flags);
    y_ += height + Mm(0.8);
  }

  void FitOrBreak(double height) {
    // A page break happens only below the top of a page. A block taller than a whole page is drawn
    // from the top rather than breaking into endless empty pages.
    if (y_ + height > bottom_ && y_ > top_) NewPage();
  }

  void NewPage() {
    writer_.newPage();
    y_ = top_;
  }

  QPdfWriter& writer_;
  QPainter& painter_;
  double unitsPerMm_;
  double left_;
  double top_;
  double width_;
  double bottom_;
  // The cursor: where the next block begins on the current page.
  double y_;
};

QString PsnOptionText(const AnalysisSettings& settings) {
  if (!settings.psnEnabled) return QStringLiteral("描かない");
  // Sets 2 to 5 have their own text. Any other set number shows the four probabilities of the
  // default set.
  switch (settings.psnSet) {
    case 2:
      return QStringLiteral("0.1, 1, 10, 90, 99, 99.9 %");
    case 3:
      return QStringLiteral("0.01, 0.1, 1, 10, 90, 99, 99.9, 99.99 %");
    case 4:
      return QStringLiteral("破壊確率を指定: ") + Number(settings.psnProbability) +
             QStringLiteral(" %");
    case 5:
      // The absolute value is shown after a ± sign, so a negative coefficient reads the same as a
      // positive one.
      return QStringLiteral("標準偏差の倍数を指定: ±") + Number(std::fabs(settings.psnCoefficient));
    default:
      return QStringLiteral("1, 10, 90, 99 %");
  }
}

}  // namespace

std::string ReportStressText(double mpa) {
  if (std::isnan(mpa)) return "-";
  // Zero and the infinities skip the logarithm, because log10(0) is −infinity and converting it to
  // int is undefined.
  if (mpa == 0 || !std::isfinite(mpa)) return FormatShortest(mpa);
  // Four significant digits: as many decimals as the digits left after the whole part.
  const int wholeDigits = static_cast<int>(std::floor(std::log10(std::fabs(mpa)))) + 1;
  // Values of 10000 and above get no decimals. Tiny values are held to 12 decimals.
  const std::string text = FormatFixed(mpa, std::clamp(4 - wholeDigits, 0, 12));
  return text == "-0" ? "0" : text;
}

std::string ReportLifeText(double cycles) {
  if (std::isnan(cycles)) return "-";
  return FormatExponent(cycles, 2, 1);
}

InputFileRecord InputFileRecordOf(const std::string& path,
                                  const InputDigest& digest,
                                  std::int32_t specimens) {
  InputFileRecord record;
  std::error_code error;
  // lexically_normal removes "." and ".." from the text alone, without resolving links. If the
  // absolute path cannot be made, the path as given is kept.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  record.path = error ? path : absolute.lexically_normal().string();
  // The name comes from the path as given, not from the absolute one.
  record.name = std::filesystem::path(path).filename().string();
  record.size = digest.size;
  record.sha256 = digest.sha256;
  record.specimens = specimens;
  record.regularFile = digest.regularFile;
  return record;
}

bool DescribeInputFile(const std::string& path, std::int32_t specimens, InputFileRecord& record) {
  InputFile file;
  std::string failure;
  if (!file.Open(path, true, failure)) return false;
  // The file is read to its end in 64 KiB chunks whose contents are dropped. Only the size, hash
  // and kind from Finish are kept.
  std::array<char, std::size_t{1} << 16> chunk{};
  while (file.Read(chunk.data(), chunk.size()) > 0) {
  }
  // A read failure returns before `record` is assigned, so the caller's record stays as it was.
  if (file.Failed()) return false;
  record = InputFileRecordOf(path, file.Finish(), specimens);
  return true;
}

QByteArray ReportPdf(const ReportContent& c) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  // Zero page margins make writer.width() the full A4 width, so ReportLayout's 18 mm margins are
  // the only ones.
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  writer.setResolution(kResolution);
  writer.setTitle(QStringLiteral("S-N曲線解析レポート"));
  writer.setCreator(Q(c.program));
  QPainter painter(&writer);
  // The layout is created after the page layout and resolution are set, because its constructor
  // reads the page size in device units.
  ReportLayout report(writer, painter);

  const QString version = QStringLiteral(SN_PROGRAM_VERSION);
  report.Title(QStringLiteral("S-N曲線解析レポート"));
  // The format ends with "t", the time zone, so the creation time is unambiguous.
  report.Pair(QStringLiteral("作成日時"),
              c.created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")));
  report.Pair(QStringLiteral("プログラム"),
              Q(c.program) + QStringLiteral(" (sncurve ") + version + QStringLiteral(")"));

  report.Heading(QStringLiteral("入力ファイル"));
  if (c.inputs.empty()) report.Paragraph(QStringLiteral("記録なし"));
  for (std::size_t i = 0; i < c.inputs.size(); ++i) {
    const InputFileRecord& input = c.inputs[i];
    // Input files are numbered from 1, in load order.
    report.Pair(QStringLiteral("ファイル %1").arg(i + 1), PathText(input.name));
    report.Pair(QStringLiteral("　パス"), PathText(input.path));
    report.Pair(QStringLiteral("　大きさ"), QStringLiteral("%1 バイト").arg(input.size));
    if (!input.regularFile) {
      report.Pair(QStringLiteral("　種類"),
                  QStringLiteral("通常のファイルではない入力 (パイプなど) を一度だけ読んだもの"));
    }
    // The hash is set in the fixed-width face so its 64 digits line up.
    report.Pair(QStringLiteral("　SHA-256"), Q(input.sha256), FixedFont(9));
    report.Pair(QStringLiteral("　読み込んだ試験片数"), QString::number(input.specimens));
  }

  const TestDataSet& d = c.data;
  report.Heading(QStringLiteral("データの概要"));
  report.Pair(QStringLiteral("破断データ数"), QString::number(d.brokenCount));
  report.Pair(QStringLiteral("未破断データ数"), QString::number(d.runOutCount));
  report.Pair(QStringLiteral("応力振幅の範囲 (MPa)"),
              Number(d.minStress) + QStringLiteral(" ～ ") + Number(d.maxStress));
  report.Pair(QStringLiteral("繰返し数の範囲 (cycles)"),
              Number(d.minCycles) + QStringLiteral(" ～ ") + Number(d.maxCycles));

  const AnalysisSettings& s = c.settings;
  const DrawingSettings& g = c.drawing;
  report.Heading(QStringLiteral("解析の設定"));
  report.Pair(QStringLiteral("軸の種類"), Q(s.axisName));
  report.Pair(QStringLiteral("回帰モデル"), Q(s.modelName));
  report.Pair(QStringLiteral("疲労限度の決め方"), s.fatigueLimitKnown
                                                      ? QStringLiteral("既知の値を入力")
                                                      : QStringLiteral("未破断データから推定"));
  report.Pair(QStringLiteral("疲労限度 (MPa)"), Number(s.fatigueLimit));
  report.Pair(QStringLiteral("応力範囲の条件を無視"), YesNo(s.ignoreStressRange));
  report.Pair(QStringLiteral("データ数の条件を無視"), YesNo(s.ignoreDataCount));
  if (s.ignoreStressRange || s.ignoreDataCount) {
    report.Paragraph(
        QStringLiteral("※ 規格の前提条件を無視して解析したため、この結果は規格に適合しません。"),
        TextFont(9, true));
  }
  report.Pair(QStringLiteral("P-S-N曲線"), PsnOptionText(s));
  if (!c.psnCurves.empty()) {
    QStringList curves;
    for (const PsnCurveColumn& curve : c.psnCurves) {
      curves << Q(curve.name) + QStringLiteral(" (z = ") + Q(FormatFixed(curve.coefficient, 4)) +
                    QStringLiteral(")");
    }
    report.Pair(QStringLiteral("描いたP-S-N曲線"), curves.join(QStringLiteral(", ")));
  }
  report.Pair(QStringLiteral("目盛"),
              g.manualScale ? QStringLiteral("手動") : QStringLiteral("自動"));
  if (g.manualScale) {
    report.Pair(QStringLiteral("　繰返し数の下限・上限 (入力)"),
                Q(g.lifeLowerText) + QStringLiteral(" / ") + Q(g.lifeUpperText));
    report.Pair(QStringLiteral("　応力の下限・上限 (入力)"),
                Q(g.stressLowerText) + QStringLiteral(" / ") + Q(g.stressUpperText));
  }
  // The axes hold logarithms; the report gives the lives and stresses they stand for.
  const auto stressAt = [&s](double axis) {
    // On a double-log diagram the stress axis holds log10 of the stress; otherwise it holds the
    // stress itself. The life axis always holds log10, so a lower limit of 4 shows as 1e4 →
    // "1.00E+4".
    return IsDoubleLog(s.axisName) ? std::pow(10.0, axis) : axis;
  };
  report.Pair(QStringLiteral("繰返し数軸の範囲 (cycles)"),
              Q(ReportLifeText(std::pow(10.0, g.lifeAxisLower))) + QStringLiteral(" ～ ") +
                  Q(ReportLifeText(std::pow(10.0, g.lifeAxisUpper))));
  report.Pair(QStringLiteral("応力軸の範囲 (MPa)"),
              Q(ReportStressText(stressAt(g.stressAxisLower))) + QStringLiteral(" ～ ") +
                  Q(ReportStressText(stressAt(g.stressAxisUpper))));

  report.Heading(QStringLiteral("解析結果"));
  for (const auto& [caption, text] : c.fields) report.Pair(Q(caption), Q(text));
  if (!c.diagnostics.empty()) {
    // Findings beyond the standard on a fit that stands: set apart from its result fields.
    report.Paragraph(QStringLiteral("当てはめの診断 (規格外の確認)"), TextFont(9, true));
    for (const std::string& text : c.diagnostics) {
      report.Paragraph(QStringLiteral("・") + Q(text));
    }
  }

  report.Heading(QStringLiteral("解析中のメッセージ"));
  if (c.messages.empty()) report.Paragraph(QStringLiteral("なし"));
  for (const std::string& message : c.messages) {
    QString text = Q(message);
    // A "\n\r" pair in a message becomes a single "\n" before it is laid out.
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    report.Paragraph(QStringLiteral("・") + text);
  }

  // The heading asks for the diagram's height plus 4 mm, so it moves to a new page together with
  // the picture.
  report.Heading(QStringLiteral("S-N線図"), kDiagramHeightMm + 4);
  report.Picture(c.picture);

  report.Heading(QStringLiteral("データ"));
  // The order of the results file: the broken specimens, then the run-outs; at most the first
  // kReportedSpecimens of them, so that a large test series does not make thousands of pages.
  std::vector<QStringList> rows;
  const auto addRows = [&rows](const Seq& stress, const Seq& cycles, std::int32_t count,
                               const QString& state) {
    // The sequences are read from index 1, so element 0 is never listed. Numbering runs on across
    // both groups. With 800 broken and 500 run-out specimens, all 800 broken and the first 200
    // run-outs are listed.
    for (std::int32_t i = 1; i <= count && i < static_cast<std::int32_t>(stress.size()) &&
                             rows.size() < kReportedSpecimens;
         ++i) {
      rows.push_back(
          {QString::number(rows.size() + 1), Number(stress[i]), Number(cycles[i]), state});
    }
  };
  addRows(d.brokenStress, d.brokenCycles, d.brokenCount, QStringLiteral("破断"));
  addRows(d.runOutStress, d.runOutCycles, d.runOutCount, QStringLiteral("未破断"));
  report.Table({},
               {QStringLiteral("No."), QStringLiteral("応力振幅 (MPa)"),
                QStringLiteral("繰返し数 (cycles)"), QStringLiteral("状態")},
               rows, {15, 40, 45, 30}, {true, true, true, false});
  // Negative counts are taken as 0. The sum is done in 64 bits so two large 32-bit counts cannot
  // overflow. In the example above, 300 of 1300 are reported as left out.
  const std::int64_t specimens =
      std::int64_t{std::max(d.brokenCount, 0)} + std::int64_t{std::max(d.runOutCount, 0)};
  if (specimens > static_cast<std::int64_t>(rows.size())) {
    report.Paragraph(
        QStringLiteral("ほか %1 件の試験片は省略しました (全 %2 件は結果ファイルにあります)。")
            .arg(specimens - static_cast<std::int64_t>(rows.size()))
            .arg(specimens));
  }

  // Extra sections follow the data table in the order given. Within each: pairs, tables with their
  // notes, the picture, then the messages.
  for (const ReportSection& section : c.sections) {
    report.Heading(Q(section.heading));
    for (const auto& [caption, value] : section.pairs) report.Pair(Q(caption), Q(value));
    for (const ReportTable& table : section.tables) {
      std::vector<QStringList> cells;
      cells.reserve(table.rows.size());
      for (const std::vector<std::string>& row : table.rows) cells.push_back(QList(row));
      report.Table(Q(table.caption), QList(table.header), cells, table.widthsMm,
                   table.rightAligned);
      for (const std::string& note : table.notes) report.Paragraph(Q(note), TextFont(8));
    }
    if (section.picture) {
      report.Picture(section.picture->picture, section.picture->widthMm, section.picture->heightMm);
    }
    for (const std::string& message : section.messages) {
      report.Paragraph(QStringLiteral("・") + Q(message));
    }
  }
  // The PDF is finished here, before `bytes` is returned. The painter's own destructor would only
  // run after the return had copied the buffer, leaving the PDF incomplete.
  painter.end();
  return bytes;
}

}  // namespace sn
