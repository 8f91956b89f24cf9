// A DrawingSurface on a persistent QImage: the screen canvas of the result window, drawn crisp
// (no anti-aliasing) with QPainter. Qt 6 Gui.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRgb>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/DrawingSurface.h"

namespace sn {

// How the surface puts small figures and short lines on the image.
enum class FigurePainting {
  Stamped,  // painted once per shape, pen and brush into a stamp, then copied pixel for pixel
  Direct    // painted by QPainter every time: the plain reference drawing
};

// The device operations on an RGB32 image that the surface owns. The picture persists between
// drawings until Clear; Resize keeps it and fills the new area white. Text is UTF-8; the faces
// "Times New Roman" and "Arial" are drawn with their metric twins Liberation Serif and Liberation
// Sans, Japanese characters with IPA Gothic.
//
// A diagram of many specimens draws the same few markers and arrow strokes thousands of times.
// Without anti-aliasing QPainter sets whole pixels, and a figure with integer corners moved by
// whole pixels sets the same pixels moved by as much, so each small figure is painted once into
// a stamp and then copied; figures near the image's edge, where clipping comes in, and large
// ones are painted directly. Copying the same stamp to the same place twice in a row changes
// nothing, so the second copy is left out. A stamp's copy sets its pixels whatever lay beneath,
// so within a figure batch the copies are held back, and of several copies of one stamp at one
// place only the last is made: the pixels it sets end as that copy leaves them either way.
class QImageSurface : public DrawingSurface {
 public:
  explicit QImageSurface(int width = 389,
                         int height = 317,
                         FigurePainting painting = FigurePainting::Stamped);

  QImage& Image();
  const QImage& Image() const { return image_; }
  void Resize(int width, int height);

  void Clear(Colour background) override;
  void SelectPen(const Pen& pen) override;
  void SelectBrush(const Brush& brush) override;
  void SelectFont(const LogicalFont& font) override;
  void SetTextColor(Colour colour) override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(const Box& box) override;
  void Ellipse(const Box& box) override;
  void TextOut(Point p, std::string_view text, TextAlign align) override;
  void BeginFigureBatch() override;
  void EndFigureBatch() override;

 private:
  enum class Figure : std::uint8_t { Line, Polygon, Rectangle, Ellipse };

  // A small figure with its corners relative to its anchor (a line's start, a polygon's first
  // corner, a box's top-left corner), and the pen and brush it is drawn with.
  struct FigureKey {
    static constexpr std::size_t kMaxPoints = 4;
    Figure figure{Figure::Line};
    std::uint8_t count{0};
    Pen pen;
    Brush brush;
    std::array<Point, kMaxPoints> points{};
    friend bool operator==(const FigureKey&, const FigureKey&) = default;
  };
  struct FigureKeyHash {
    std::size_t operator()(const FigureKey& key) const;
  };

  // The pixels a figure sets, as horizontal runs relative to the anchor; empty when the figure
  // cannot be stamped (its pixels reach the edge of the scratch image).
  struct Stamp {
    struct Run {
      std::int32_t dx;      // first pixel of the run, right of the anchor
      std::int32_t dy;      // row, below the anchor
      std::int32_t length;  // pixels
      std::int32_t first;   // index of its first colour in colours
    };
    bool usable{false};
    std::uint32_t id{0};  // distinct for every stamp the surface makes
    std::int32_t left{0}, top{0}, right{0}, bottom{0};  // the scratch box, anchor-relative
    std::vector<Run> runs;
    std::vector<QRgb> colours;
  };

  // Draws a figure with points in image coordinates on image, directly with a painter.
  static void PaintDirect(QImage& image,
                          Figure figure,
                          std::span<const Point> points,
                          const Pen& pen,
                          const QPen& qpen,
                          const QBrush& qbrush);
  // Draws a figure through its stamp where it can; false when it must be painted directly.
  bool PaintStamped(Figure figure, std::span<const Point> points);
  const Stamp& StampFor(const FigureKey& key);
  void Blit(const Stamp& stamp, Point anchor);
  void Blit(const Stamp& stamp, Point anchor, uchar* bits, qsizetype stride);
  // The image's size, asked of the image once after each change of it.
  int KnownWidth() {
    if (knownWidth_ < 0) KnowSize();
    return knownWidth_;
  }
  int KnownHeight() {
    if (knownWidth_ < 0) KnowSize();
    return knownHeight_;
  }
  void KnowSize() {
    knownWidth_ = image_.width();
    knownHeight_ = image_.height();
  }
  void DrawFigure(Figure figure, std::span<const Point> points);
  // The image is about to change in another way: the copies held back are made first.
  void Forget() {
    MakeHeldCopies();
    lastStamp_ = nullptr;
    knownWidth_ = -1;
  }
  void MakeHeldCopies();

  QImage image_;
  FigurePainting painting_;
  Pen pen_;
  Brush brush_;
  QPen qpen_;
  QBrush qbrush_;
  LogicalFont font_;
  QFont qfont_;
  bool qfontReady_{false};
  Colour textColour_{kBlack};
  Point position_;
  std::unordered_map<FigureKey, Stamp, FigureKeyHash> stamps_;
  // The stamps of the last few keys, to skip the lookup of a repeat: a run-out's arrow and
  // marker take four stamps in turn.
  struct RecentStamp {
    FigureKey key;
    const Stamp* stamp{nullptr};
  };
  static constexpr std::size_t kRecentStamps = 4;
  std::array<RecentStamp, kRecentStamps> recent_{};
  std::size_t nextRecent_{0};
  const Stamp* lastStamp_{nullptr};  // the stamp copied last, if nothing was drawn since
  Point lastAnchor_;
  int knownWidth_{-1};  // -1: to be asked of the image
  int knownHeight_{-1};
  std::uint32_t nextStampId_{1};

  // The copies held back in a figure batch, in drawing order.
  struct HeldCopy {
    const Stamp* stamp;
    Point anchor;
  };
  bool batch_{false};
  std::vector<HeldCopy> held_;
  // Per pixel of the image, the id of a stamp whose copy anchored there is still to come, while
  // the held copies are sorted out (0 elsewhere).
  std::vector<std::uint32_t> laterCopy_;
};

}  // namespace sn
