// Tests of the diagram's SVG, PDF and high-resolution PNG: each is read by a program other than
// Qt (rsvg-convert, pdftoppm, pdftotext, pdfimages), keeps its labels as text and its lines as
// vectors, has the metafile's physical size, and is written without harm to an earlier file.
#include <gtest/gtest.h>

#include <string>

#include "ExportFixture.h"
#include "output/DiagramExport_qt.h"
#include "output/ImageFile_qt.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/ScratchFolder.h"

namespace sn {
namespace {

using test::ReadAll;
using test::RunTool;

class DiagramExportTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { test::EnsureGuiApplication(); }
};

const char* const kLabels[] = {"Number of cycles to failure", "Stress amplitude", "RK-2-93",
                               "NOT SATISFIED"};

// The SVG is rendered by librsvg; its labels are text elements, nothing in it is a raster
// image, and it declares 138 mm x 100 mm.
TEST_P(DiagramExportTest, SvgIsReadByAnotherRendererWithTextAsText) {
  test::AnalysedSteel steel(GetParam());
  ASSERT_TRUE(steel.completed);
  test::ScratchFolder folder("export");
  test::RecordingUserInterface ui;
  ASSERT_TRUE(WriteExportFile((folder / "d.svg").string(), DiagramSvg(steel.Picture()), ui));
  const std::string svg = ReadAll(folder / "d.svg");
  EXPECT_NE(svg.find("width=\"138mm\" height=\"100mm\""), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  for (const char* label : kLabels) {
    const auto at = svg.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    EXPECT_LT(svg.rfind("<text", at), at) << label;
  }
  EXPECT_EQ(RunTool("rsvg-convert -o '" + (folder / "d.png").string() + "' '" +
                        (folder / "d.svg").string() + "'",
                    folder / "out.txt"),
            0);
  EXPECT_GT(std::filesystem::file_size(folder / "d.png"), 1000u);
}

// The PDF is one page of 138 mm x 100 mm that poppler renders; its labels are found as text and
// it holds no raster image.
TEST_P(DiagramExportTest, PdfIsReadByAnotherRendererWithSearchableText) {
  test::AnalysedSteel steel(GetParam());
  ASSERT_TRUE(steel.completed);
  test::ScratchFolder folder("export");
  const std::string pdf = (folder / "d.pdf").string();
  test::RecordingUserInterface ui;
  ASSERT_TRUE(WriteExportFile(pdf, DiagramPdf(steel.Picture()), ui));
  ASSERT_EQ(RunTool("pdftoppm -r 40 -png '" + pdf + "' '" + (folder / "page").string() + "'",
                    folder / "out.txt"),
            0);
  EXPECT_TRUE(std::filesystem::exists(folder / "page-1.png"));
  ASSERT_EQ(RunTool("pdftotext '" + pdf + "' -", folder / "text.txt"), 0);
  const std::string text = ReadAll(folder / "text.txt");
  for (const char* label : {"Number of cycles to failure", "Stress amplitude", "RK-2-93"}) {
    EXPECT_NE(text.find(label), std::string::npos) << label;
  }
  ASSERT_EQ(RunTool("pdfinfo '" + pdf + "'", folder / "info.txt"), 0);
  const std::string info = ReadAll(folder / "info.txt");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  // 138 mm x 100 mm, to the whole point the PDF page box is given in.
  EXPECT_NE(info.find("Page size:       391 x 283 pts"), std::string::npos) << info;
  ASSERT_EQ(RunTool("pdfimages -list '" + pdf + "'", folder / "images.txt"), 0);
  const std::string images = ReadAll(folder / "images.txt");
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;  // the header only
}

INSTANTIATE_TEST_SUITE_P(Axes,
                         DiagramExportTest,
                         ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "DoubleLog" : "SemiLog");
                         });

// The PNG covers 138 mm x 100 mm at the resolution asked for and says so in its header.
TEST(DiagramExport, PngHasThePixelsOfItsResolution) {
  test::EnsureGuiApplication();
  test::AnalysedSteel steel(false);
  struct Case {
    int dpi;
    QSize size;
  };
  for (const Case& c :
       {Case{300, QSize(1630, 1181)}, Case{150, QSize(815, 591)}, Case{72, QSize(391, 283)}}) {
    const QImage image = DiagramImage(steel.Picture(), c.dpi);
    EXPECT_EQ(image.size(), c.size) << c.dpi;
    QImage read;
    const auto png = EncodedImage(image, "PNG");
    ASSERT_TRUE(png.has_value());
    ASSERT_TRUE(read.loadFromData(QByteArray::fromStdString(*png), "PNG"));
    EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, c.dpi, 0.5);
  }
}

// A write that fails gives the message and leaves the file that was there before as it was.
TEST(DiagramExport, FailedWriteKeepsTheEarlierFile) {
  test::ScratchFolder folder("export");
  const std::string path = (folder / "kept.png").string();
  {
    std::ofstream earlier(path, std::ios::binary);
    earlier << "earlier";
  }
  test::RecordingUserInterface ui;
  EXPECT_FALSE(WriteExportFile(path, QByteArray(), ui));  // nothing could be encoded
  EXPECT_FALSE(WriteExportFile((folder / "missing" / "d.svg").string(), "<svg/>", ui));
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const std::string& message : ui.messages) {
    EXPECT_EQ(message.rfind("作成に失敗しました。", 0), 0u) << message;
  }
  EXPECT_EQ(ReadAll(path), "earlier");
}

}  // namespace
}  // namespace sn
