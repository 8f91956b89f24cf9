// Tests of the canvas recorder: it passes every call on unchanged, keeps exactly the calls of
// the present picture, and its replay draws them again.
#include <gtest/gtest.h>

#include <array>

#include "render/CanvasRecorder.h"
#include "render/RecordingSurface.h"

namespace sn {
namespace {

// One call of every kind, so that a forgotten forward or replay shows up.
void DrawEveryKind(DrawingSurface& s) {
  s.SelectPen(Pen{PenStyle::Solid, 2, 0x0000FF});
  s.SelectBrush(Brush{0x00FF00, false});
  s.SelectFont(LogicalFont{-12, 900, 500, true, false, "Times New Roman"});
  s.SetTextColor(0x123456);
  s.MoveTo(Point{1, 2});
  s.LineTo(Point{30, 40});
  const std::array<Point, 3> triangle{Point{5, 5}, Point{9, 5}, Point{7, 1}};
  s.Polygon(triangle);
  s.Rectangle(Box{1, 2, 3, 4});
  s.Ellipse(Box{5, 6, 7, 8});
  s.TextOut(Point{10, 20}, "σa (MPa)", TextAlign::Centre);
}

// The surface behind sees every call as drawn, and a replay of what was kept on a fresh
// surface makes the same calls again.
TEST(CanvasRecorder, ForwardsAndReplaysEveryCall) {
  RecordingSurface behind;
  CanvasRecorder recorder(&behind);
  recorder.Clear(kWhite);
  DrawEveryKind(recorder);

  RecordingSurface direct;
  direct.Clear(kWhite);
  DrawEveryKind(direct);
  EXPECT_EQ(behind.Dump(), direct.Dump());

  RecordingSurface replayed;
  Replay(recorder.Calls(), replayed);
  EXPECT_EQ(replayed.Dump(), direct.Dump());
}

// A clear paints over everything: what was drawn before it is no longer part of the picture,
// and the picture keeps the canvas size it is asked for.
TEST(CanvasRecorder, KeepsOnlyThePresentPicture) {
  CanvasRecorder recorder;
  recorder.Clear(kWhite);
  DrawEveryKind(recorder);
  recorder.Clear(0x00FFFF);
  recorder.MoveTo(Point{3, 3});
  recorder.LineTo(Point{4, 4});

  const CanvasPicture picture = recorder.Picture(389, 334);
  EXPECT_EQ(picture.width, 389);
  EXPECT_EQ(picture.height, 334);
  RecordingSurface kept;
  Replay(picture.calls, kept);
  EXPECT_EQ(kept.Dump(), "Clear #00FFFF\nMoveTo 3 3\nLineTo 4 4\n");
}

// Overlays drawn after the diagram come off by dropping their calls: the diagram's calls stay
// exactly, and what is drawn afterwards follows them as if the overlays had never been drawn.
TEST(CanvasRecorder, KeepFirstDropsOnlyTheLaterCalls) {
  const auto overlay = [](DrawingSurface& s) {
    s.SelectPen(Pen{PenStyle::Solid, 3, 0xFF0000});
    s.SelectBrush(Brush{0x0000FF, true});
    s.SelectFont(LogicalFont{-9, 0, 400, false, true, "Arial"});
    const std::array<Point, 4> area{Point{0, 0}, Point{4, 0}, Point{4, 4}, Point{0, 4}};
    s.Polygon(area);
    s.MoveTo(Point{7, 7});
    s.LineTo(Point{8, 9});
    s.Ellipse(Box{0, 0, 2, 2});
    s.TextOut(Point{1, 1}, "P = 10 %", TextAlign::Left);
  };
  CanvasRecorder recorder;
  recorder.Clear(kWhite);
  DrawEveryKind(recorder);
  const std::size_t diagram = recorder.CallCount();
  overlay(recorder);
  overlay(recorder);
  recorder.KeepFirst(diagram);

  RecordingSurface direct;
  direct.Clear(kWhite);
  DrawEveryKind(direct);
  RecordingSurface kept;
  recorder.ReplayOn(kept);
  EXPECT_EQ(kept.Dump(), direct.Dump());

  overlay(recorder);
  overlay(direct);
  RecordingSurface again;
  Replay(recorder.Calls(), again);
  EXPECT_EQ(again.Dump(), direct.Dump());

  recorder.KeepFirst(recorder.CallCount() + 5);  // more than there are: nothing changes
  EXPECT_EQ(recorder.CallCount(), direct.Calls().size());
}

// In a figure batch the picture keeps the last copy of each figure (with the lines before it, a
// run-out's arrow) drawn with the same pen and brush at the same place: each marker is drawn
// once, in the order of its last copy, with the pen, brush and position it needs, and the batch
// ends in the state it ended in. The surface behind still sees every call.
TEST(CanvasRecorder, FigureBatchKeepsTheLastCopyAtEachPlace) {
  const Pen border{PenStyle::Solid, 1, 0x0000FF};
  const Pen other{PenStyle::Solid, 1, 0x00FF00};
  const Brush fill{0x00FFFF, false};
  const auto runOut = [&](DrawingSurface& s, Point at) {
    s.MoveTo(at);
    s.LineTo(Point{at.x + 19, at.y});
    s.Ellipse(Box{at.x - 2, at.y - 2, at.x + 3, at.y + 3});
  };
  const auto draw = [&](DrawingSurface& s) {
    s.Clear(kWhite);
    s.SelectPen(border);
    s.SelectBrush(fill);
    const FigureBatch batch(s);
    s.Ellipse(Box{10, 10, 15, 15});
    s.Ellipse(Box{20, 20, 25, 25});
    s.Ellipse(Box{10, 10, 15, 15});  // covers the first
    s.SelectPen(other);
    s.Ellipse(Box{20, 20, 25, 25});  // another pen: kept beside the one before
    s.SelectPen(border);
    runOut(s, Point{40, 40});
    runOut(s, Point{50, 50});
    runOut(s, Point{40, 40});  // covers the first run-out
    s.SelectPen(other);
    s.MoveTo(Point{7, 7});
  };
  RecordingSurface behind;
  CanvasRecorder recorder(&behind);
  draw(recorder);
  RecordingSurface direct;
  draw(direct);
  EXPECT_EQ(behind.Dump(), direct.Dump());

  RecordingSurface kept;
  Replay(recorder.Calls(), kept);
  EXPECT_EQ(kept.Dump(),
            "Clear #FFFFFF\n"
            "SelectPen solid 1 #0000FF\n"
            "SelectBrush #00FFFF\n"
            "Ellipse 20 20 25 25\n"
            "Ellipse 10 10 15 15\n"
            "SelectPen solid 1 #00FF00\n"
            "Ellipse 20 20 25 25\n"
            "SelectPen solid 1 #0000FF\n"
            "MoveTo 50 50\n"
            "LineTo 69 50\n"
            "Ellipse 48 48 53 53\n"
            "MoveTo 40 40\n"
            "LineTo 59 40\n"
            "Ellipse 38 38 43 43\n"
            "SelectPen solid 1 #00FF00\n"
            "MoveTo 7 7\n");

  // Without a batch every copy stays.
  CanvasRecorder plain;
  plain.Clear(kWhite);
  plain.SelectPen(border);
  plain.Ellipse(Box{10, 10, 15, 15});
  plain.Ellipse(Box{10, 10, 15, 15});
  EXPECT_EQ(plain.CallCount(), 4u);
}

}  // namespace
}  // namespace sn
