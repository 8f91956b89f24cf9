// Tests of the metafile surface: the records it writes, its handle table, its text records.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "EmfReading.h"
#include "render/EmfSurface.h"
#include "render/GlyphMetrics.h"
#include "render/UemfRecords.h"

namespace sn {
namespace {

using test::EmfRecord;
using test::ReadEmf;
using Type = EmrType;

std::vector<Type> Types(const std::vector<EmfRecord>& records) {
  std::vector<Type> types;
  for (const auto& r : records) types.push_back(r.type);
  return types;
}

LogicalFont Times(std::int32_t height) {
  LogicalFont f;
  f.height = height;
  f.weight = 500;
  f.faceName = "Times New Roman";
  return f;
}

// A small scene: header, mapping, objects created, selected and replaced, drawing records, and
// at the end every object released before the end record. The header carries the frame and the
// file's true byte, record and handle counts.
TEST(EmfSurface, RecordSequenceAndHeader) {
  EmfSurface surface;
  surface.SetMapMode(kMapModeHiMetric);
  surface.SelectPen({PenStyle::Solid, 35, 0x000000});
  surface.SelectBrush({0xCCFFEE, false});
  surface.Rectangle({2123, -400, 12738, -8400});
  surface.SelectPen({PenStyle::Solid, 20, 0x0000FF});
  surface.MoveTo({10, -20});
  surface.LineTo({30, -40});
  const Point triangle[] = {{0, 0}, {100, -200}, {200, 0}};
  surface.Polygon(triangle);
  surface.Ellipse({1, -2, 3, -4});
  surface.SelectFont(Times(-550));
  surface.SetTextColor(0x0000FF);
  surface.TextOut({1911, -600}, "500", TextAlign::Right);
  surface.TextOut({1911, -900}, "400", TextAlign::Right);
  const std::string file = surface.Finish();

  const auto records = ReadEmf(file);
  const std::vector<Type> expected = {Type::Header,
                                      Type::SetMapMode,
                                      Type::CreatePen,
                                      Type::SelectObject,
                                      Type::CreateBrushIndirect,
                                      Type::SelectObject,
                                      Type::Rectangle,
                                      Type::CreatePen,
                                      Type::SelectObject,
                                      Type::DeleteObject,
                                      Type::MoveToEx,
                                      Type::LineTo,
                                      Type::Polygon16,
                                      Type::Ellipse,
                                      Type::ExtCreateFontIndirectW,
                                      Type::SelectObject,
                                      Type::SetTextColor,
                                      Type::SetBkMode,
                                      Type::SetTextAlign,
                                      Type::ExtTextOutA,
                                      Type::ExtTextOutA,
                                      Type::SelectObject,
                                      Type::DeleteObject,
                                      Type::SelectObject,
                                      Type::DeleteObject,
                                      Type::SelectObject,
                                      Type::DeleteObject,
                                      Type::Eof};
  ASSERT_EQ(Types(records), expected);
  for (const auto& r : records) EXPECT_TRUE(EmrRecordIsSound(r.raw));

  const auto& header = records[0];
  EXPECT_EQ(header.box, (Box{0, 0, 13800, 10000}));
  EXPECT_EQ(test::U32(header.raw, 40), 0x464D4520u);  // " EMF"
  EXPECT_EQ(test::U32(header.raw, 48), file.size());
  EXPECT_EQ(test::U32(header.raw, 52), records.size());
  EXPECT_EQ(test::U32(header.raw, 56) & 0xFFFF, 4u);  // the metafile and handles 1 to 3

  EXPECT_EQ(records[1].value, 3u);  // MM_HIMETRIC
  EXPECT_EQ(records[2].width, 35);
  EXPECT_EQ(records[2].handle, 1u);
  EXPECT_EQ(records[4].colour, 0xCCFFEEu);
  EXPECT_EQ(records[6].box, (Box{2123, -400, 12738, -8400}));
  // The second pen takes the next free handle, is selected, and only then the first is deleted.
  EXPECT_EQ(records[7].handle, 3u);
  EXPECT_EQ(records[7].colour, 0x0000FFu);
  EXPECT_EQ(records[8].handle, 3u);
  EXPECT_EQ(records[9].handle, 1u);
  EXPECT_EQ(records[10].points, (std::vector<Point>{{10, -20}}));
  EXPECT_EQ(records[11].points, (std::vector<Point>{{30, -40}}));
  EXPECT_EQ(records[12].points, (std::vector<Point>(std::begin(triangle), std::end(triangle))));
  EXPECT_EQ(records[13].box, (Box{1, -2, 3, -4}));
  // The font reuses the freed handle 1.
  EXPECT_EQ(records[14].handle, 1u);
  EXPECT_EQ(records[14].font.height, -550);
  EXPECT_EQ(records[14].font.weight, 500);
  EXPECT_EQ(records[14].font.faceName, "Times New Roman");
  EXPECT_EQ(records[14].value, 128u);  // Japanese character set
  EXPECT_EQ(records[17].value, 1u);    // transparent background, once
  EXPECT_EQ(records[18].value, 2u);    // right-top, once for both texts
  EXPECT_EQ(records[19].points, (std::vector<Point>{{1911, -600}}));
  EXPECT_EQ(records[19].text, "500");
  EXPECT_EQ(records[20].text, "400");
  // Release: stock objects replace the drawing's own, which are then deleted.
  EXPECT_EQ(records[21].handle, kStockBlackPen);
  EXPECT_EQ(records[22].handle, 3u);
  EXPECT_EQ(records[23].handle, kStockWhiteBrush);
  EXPECT_EQ(records[24].handle, 2u);
  EXPECT_EQ(records[25].handle, kStockSystemFont);
  EXPECT_EQ(records[26].handle, 1u);
}

// However many objects a drawing selects, no more than one pen, brush and font stay alive.
TEST(EmfSurface, HandleTableStaysSmall) {
  EmfSurface surface;
  for (int i = 0; i < 50; ++i) {
    surface.SelectPen({PenStyle::Solid, i, 0});
    surface.SelectBrush({static_cast<Colour>(i), false});
    surface.SelectFont(Times(-100 - i));
  }
  const auto records = ReadEmf(surface.Finish());
  std::uint32_t highest = 0;
  for (const auto& r : records) {
    if (r.type == Type::CreatePen || r.type == Type::CreateBrushIndirect ||
        r.type == Type::ExtCreateFontIndirectW) {
      highest = std::max(highest, r.handle);
    }
  }
  EXPECT_EQ(highest, 4u);
  EXPECT_EQ(test::U32(records[0].raw, 56) & 0xFFFF, 5u);
}

// Polygons whose points do not fit in 16 bits are written with 32-bit points.
TEST(EmfSurface, LargePolygonUses32BitPoints) {
  EmfSurface surface;
  const Point far[] = {{0, 0}, {40000, -5}, {-40000, 70000}};
  surface.Polygon(far);
  const auto records = ReadEmf(surface.Finish());
  ASSERT_EQ(records[1].type, Type::Polygon);
  EXPECT_EQ(records[1].points, (std::vector<Point>(std::begin(far), std::end(far))));
}

// The header's bounds, in device pixels of 0.25 mm with y downwards, take in the lowest and the
// highest 32-bit coordinates: the lowest turns into the highest pixel row, not a negative one.
TEST(EmfSurface, BoundsOfExtremeCoordinates) {
  EmfSurface surface;
  surface.SetMapMode(kMapModeHiMetric);
  constexpr auto kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto kHighest = std::numeric_limits<std::int32_t>::max();
  const Point far[] = {{0, kLowest}, {kHighest, 0}, {kLowest, kHighest}};
  surface.Polygon(far);
  const auto records = ReadEmf(surface.Finish());
  const std::string_view header = records[0].raw;
  EXPECT_EQ(test::I32(header, 8), -85899346);   // left: floor(-2^31 / 25)
  EXPECT_EQ(test::I32(header, 12), -85899346);  // top: floor(-(2^31 - 1) / 25)
  EXPECT_EQ(test::I32(header, 16), 85899345);   // right: floor((2^31 - 1) / 25)
  EXPECT_EQ(test::I32(header, 20), 85899345);   // bottom: floor(2^31 / 25)
}

// An empty text is recorded as a sound text record with no characters, like any other text;
// the recording does not fail and the header counts every record.
TEST(EmfSurface, EmptyTextIsASoundRecord) {
  EmfSurface surface;
  surface.SelectFont(Times(-550));
  surface.TextOut({100, -100}, "", TextAlign::Left);
  const std::string file = surface.Finish();
  EXPECT_FALSE(surface.Failed());
  const auto records = ReadEmf(file);
  ASSERT_EQ(std::count_if(records.begin(), records.end(),
                          [](const EmfRecord& r) { return r.type == Type::ExtTextOutA; }),
            1);
  for (const auto& r : records) EXPECT_TRUE(EmrRecordIsSound(r.raw));
  EXPECT_EQ(test::U32(records[0].raw, 52), records.size());
}

// Text advances come from the glyphs of the face that shows the text: Times New Roman digits are
// half an em wide, so "10" at character height 550 advances 275 and 275; the advances grow with
// the height and add up to the width of the whole text.
TEST(EmfSurface, TextAdvancesFromGlyphWidths) {
  EXPECT_EQ(ByteAdvances(Times(-550), "10"), (std::vector<std::int32_t>{275, 275}));
  EXPECT_EQ(ByteAdvances(Times(-350), "-3"), (std::vector<std::int32_t>{117, 175}));
  const auto narrow = ByteAdvances(Times(-310), "RK-2-93");
  const auto wide = ByteAdvances(Times(-620), "RK-2-93");
  ASSERT_EQ(narrow.size(), 7u);
  EXPECT_NEAR(2 * std::accumulate(narrow.begin(), narrow.end(), 0),
              std::accumulate(wide.begin(), wide.end(), 0), 1);
  // "R" is wider than "-" in a proportional face.
  EXPECT_GT(narrow[0], narrow[2]);
}

// The diagram's faces are measured in their metric twins where the originals are missing.
TEST(EmfSurface, FacesMatchMetricTwins) {
  EXPECT_NE(MatchedFontFile(Times(-550)).find("LiberationSerif"), std::string::npos);
  LogicalFont arial = Times(-600);
  arial.faceName = "Arial";
  EXPECT_NE(MatchedFontFile(arial).find("LiberationSans"), std::string::npos);
}

// The Symbol face shows a sigma for "s"; the advance is the sigma's, not the Latin letter's.
TEST(EmfSurface, SymbolFaceMeasuresGreekLetters) {
  LogicalFont symbol = Times(-650);
  symbol.faceName = "Symbol";
  symbol.italic = true;
  EXPECT_EQ(ByteAdvances(symbol, "s")[0], ByteAdvances(symbol, "σ")[0]);
  EXPECT_NE(ByteAdvances(symbol, "s"), ByteAdvances(Times(-650), "s"));
}

// Texts are written in code page 932; a double-byte character gives its advance to its first
// byte and 0 to its second.
TEST(EmfSurface, TextInCodePage932) {
  EmfSurface surface;
  surface.SelectFont(Times(-400));
  surface.TextOut({0, 0}, "σa", TextAlign::Left);
  const auto records = ReadEmf(surface.Finish());
  const auto text = std::find_if(records.begin(), records.end(),
                                 [](const EmfRecord& r) { return r.type == Type::ExtTextOutA; });
  ASSERT_NE(text, records.end());
  EXPECT_EQ(text->text,
            "\x83\xD0"
            "a");
  ASSERT_EQ(text->dx.size(), 3u);
  EXPECT_EQ(text->dx[0], ByteAdvances(Times(-400), "σ")[0]);
  EXPECT_EQ(text->dx[1], 0);
  EXPECT_EQ(text->dx, ByteAdvances(Times(-400), "σa"));
  EXPECT_EQ(text->value, 1u);  // compatible graphics mode
  // The default left-top alignment needs no record.
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const EmfRecord& r) { return r.type == Type::SetTextAlign; }),
            0);
}

}  // namespace
}  // namespace sn
