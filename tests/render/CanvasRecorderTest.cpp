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

}  // namespace
}  // namespace sn
