// The settings window frmMain: its hand-placed layout, every control created at its place with
// its caption and design default. The handlers are in SettingsWindow.cpp.
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "gui/RecentFiles.h"
#include "gui/SettingsWindow.h"
#include "gui/WindowFont.h"

namespace sn::gui {
namespace {

constexpr int kClientWidth = 436;   // 6630 twips less the fixed single border
constexpr int kClientHeight = 310;  // 5025 twips less the border and the caption
// One height serves the fixed body rows and, with 2 pixels added, the header.
constexpr int kGridRowHeight = 18;

// Plain text keeps a caption from ever being taken as rich text. The objectName lets the control
// be found by the name the window uses.
QLabel* NewLabel(const QString& caption, QWidget* parent, const char* name) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

OptionButton* NewOption(const QString& caption, QWidget* parent, const char* name) {
  auto* button = new OptionButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Pixels of a text box beside its text: the frame, the box's own margin and the text margins.
constexpr int kBoxChrome = 12;

QGroupBox* NewFrame(const QString& caption, QWidget* parent, const char* name) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

// Turning autoDefault off keeps the button from becoming a default button that Enter presses.
QPushButton* NewButton(const QString& caption, QWidget* parent, const char* name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// White is the enabled look; handlers switch to other backgrounds when they disable a box.
QLineEdit* NewBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setTextMargins(1, 0, 1, 0);
  SetBoxBackground(box, BoxBackground::White);
  return box;
}

// Places an option button or check box at (x, y) as wide as its caption needs.
void PlaceFitting(QWidget* widget, int x, int y, int height = 18) {
  // Height 18 fits one line of caption; the two-line captions pass 36.
  Place(widget, x, y, widget->sizeHint().width(), height);
}

// Places box over the run of blanks in label's caption that starts after prefix: the caption
// leaves the blanks as room for the box that sits inside it. Where they leave too little room
// for widest, the longest text the box takes, the caption gets more blanks and the label grows,
// so that the box shows that text whole and the caption's end stays beside it (and inside the
// frame).
void PlaceInsideLabel(
    QLineEdit* box, QLabel* label, const QString& prefix, int blanks, const QString& widest) {
  // The blanks are measured in the label's font and the sample text in the box's font, since the
  // two fonts may differ.
  const QFontMetrics metrics(label->font());
  const int needed = QFontMetrics(box->font()).horizontalAdvance(widest) + kBoxChrome;
  QString caption = label->text();
  // The box will be the blanks' width less 2 pixels, as Place gives it below. With blanks of 5
  // pixels and a need of 62, 12 blanks give 58, so one blank is added and 13 give 63, which ends
  // the loop.
  while (metrics.horizontalAdvance(caption.mid(prefix.size(), blanks)) - 2 < needed) {
    // Blanks are inserted at the start of the run, so the prefix stays and the caption's end moves
    // right.
    caption.insert(prefix.size(), QLatin1Char(' '));
    ++blanks;
  }
  if (caption != label->text()) {
    label->setText(caption);
    // The label only ever grows, never shrinks below its placed width.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // A label grown past its frame's inner edge moves left into the gap before it.
    const int beyond = label->geometry().right() - (label->parentWidget()->width() - 6);
    if (beyond > 0) label->move(label->x() - beyond, label->y());
  }
  // left is the prefix's width and right the width of prefix plus blanks, so the box spans just
  // the run of blanks.
  const int left = metrics.horizontalAdvance(prefix);
  const int right = metrics.horizontalAdvance(label->text().left(prefix.size() + blanks));
  const QRect area = label->geometry();
  // The box starts 2 pixels above the label and is 4 taller (16 becomes 20), with at least 24
  // pixels of width; the +1 and −2 keep it inside the blanks.
  Place(box, area.left() + left + 1, area.top() - 2, std::max(24, right - left - 2),
        area.height() + 4);
  // Raising the box makes it draw above the label whose caption it covers.
  box->raise();
}

ShapeControl* NewShape(ShapeControl::Kind kind, QWidget* parent, const QString& name) {
  auto* shape = new ShapeControl(kind, parent);
  shape->setObjectName(name);
  return shape;
}

}  // namespace

void SettingsWindow::BuildLayout() {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("S-N曲線回帰の詳細設定"));
  setFont(WindowFont());
  // The controls are placed at fixed positions, so the window's size is fixed too.
  setFixedSize(kClientWidth, kClientHeight);

  Label1 = NewLabel(QStringLiteral("下記の各項目について、条件を選択、および入力してください。"),
                    this, "Label1");
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Place(Label1, 0, 4, kClientWidth, 16);

  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // Each caption's index is its page's index.
  const QString captions[] = {QStringLiteral("S-Nﾃﾞｰﾀの取得"),  QStringLiteral("S-N回帰ﾓﾃﾞﾙの選択"),
                              QStringLiteral("疲労限度の入力"), QStringLiteral("P-S-N曲線の設定"),
                              QStringLiteral("解析オプション"), QStringLiteral("表示プロパティ")};
  QWidget* pages[6];
  for (int i = 0; i < 6; ++i) {
    // The pages have no parent until addTab takes them into SSTab1.
    pages[i] = new QWidget;
    pages[i]->setObjectName(QStringLiteral("SSTab1_Page%1").arg(i));
    SSTab1->addTab(pages[i], captions[i]);
  }
  // The tab widget's own bar is hidden; TabRows, in a strip two rows tall above the tab widget,
  // stands in its place.
  SSTab1->tabBar()->hide();
  SSTab1_Rows = new TabRows(SSTab1, 3, this);
  SSTab1_Rows->setObjectName(QStringLiteral("SSTab1_Rows"));
  Place(SSTab1_Rows, 6, 22, 424, 2 * TabRows::kRowHeight);
  // SSTab1 starts one pixel above the strip's lower edge, so their borders overlap.
  Place(SSTab1, 6, 22 + 2 * TabRows::kRowHeight - 1, 424, 208);

  // The build order matches the page index, which TurnToTab takes from the SettingsTab value.
  BuildDataTab(pages[0]);
  BuildModelTab(pages[1]);
  BuildFatigueLimitTab(pages[2]);
  BuildPsnTab(pages[3]);
  BuildOptionsTab(pages[4]);
  BuildDisplayTab(pages[5]);

  cmdDraw_Main = NewButton(QStringLiteral("描　　画 (&D)"), this, "cmdDraw_Main");
  // The buttons, at y 278 and 25 tall, end at 303, inside the 310-pixel client height.
  Place(cmdDraw_Main, 244, 278, 90, 25);
  cmdBack_Main = NewButton(QStringLiteral("閉じる (&X)"), this, "cmdBack_Main");
  Place(cmdBack_Main, 340, 278, 90, 25);

  // The window opens on the data tab.
  SSTab1->setCurrentIndex(0);
}

void SettingsWindow::BuildDataTab(QWidget* page) {
  Label2 = NewLabel(QStringLiteral("以下のﾃﾞｰﾀに対してS-N曲線回帰を行います。"), page, "Label2");
  Place(Label2, 8, 6, 400, 16);

  MSFlexGrid1 = new QTableView(page);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  // gridModel_ is already built by the constructor's initializer list when this runs.
  MSFlexGrid1->setModel(gridModel_);
  MSFlexGrid1->verticalHeader()->hide();
  // Rows keep a fixed height of kGridRowHeight even with the vertical header hidden.
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  // The user can widen the columns; FillGrid fits them to their contents (the toolkit measures
  // the first thousand rows, which keeps a load of 100,000 specimens quick).
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  MSFlexGrid1->horizontalHeader()->setFixedHeight(kGridRowHeight + 2);
  MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
  // The grid is read-only; the data change only through Open, the recent list and Clear.
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->setWordWrap(false);
  Place(MSFlexGrid1, 8, 26, 252, 170);

  cmdOpen_Main = NewButton(QStringLiteral("開　く (&O)"), page, "cmdOpen_Main");
  Place(cmdOpen_Main, 276, 26, 130, 25);
  cmdClear_Main = NewButton(QStringLiteral("消　去 (&C)"), page, "cmdClear_Main");
  Place(cmdClear_Main, 276, 58, 130, 25);
  // A recent entry goes through OpenDataFile: the same refusal check and load as Open, without the
  // dialog.
  cmdRecent_Main = NewRecentFilesButton(page, "cmdRecent_Main",
                                        [this](const std::string& path) { OpenDataFile(path); });
  Place(cmdRecent_Main, 276, 86, 130, 22);

  Frame4 = NewFrame(QStringLiteral("寿命表示タイプ"), page, "Frame4");
  Place(Frame4, 272, 112, 138, 72);
  Option1 = NewOption(QStringLiteral("指数表示"), Frame4, "Option1");
  PlaceFitting(Option1, 14, 22);
  Option2 = NewOption(QStringLiteral("整数表示"), Frame4, "Option2");
  PlaceFitting(Option2, 14, 44);
  // Option1 starts checked, and the constructor's FillGrid reads it to choose the exponent form.
  Option1->setChecked(true);
}

void SettingsWindow::BuildModelTab(QWidget* page) {
  Label4 = NewLabel(QStringLiteral("以下から近似線のタイプを選択してください。"), page, "Label4");
  Place(Label4, 8, 6, 400, 16);

  Frame_SN_Axis = NewFrame(QStringLiteral("座標軸ﾀｲﾌﾟ"), page, "Frame_SN_Axis");
  Place(Frame_SN_Axis, 8, 28, 118, 78);
  // Neither the axis buttons nor the model buttons are checked at build; a click or ChooseModel
  // marks one.
  optSemiLog_Main = NewOption(QStringLiteral("片対数ﾓﾃﾞﾙ"), Frame_SN_Axis, "optSemiLog_Main");
  PlaceFitting(optSemiLog_Main, 12, 24);
  optDoubleLog_Main = NewOption(QStringLiteral("両対数ﾓﾃﾞﾙ"), Frame_SN_Axis, "optDoubleLog_Main");
  PlaceFitting(optDoubleLog_Main, 12, 48);

  Frame_SN_Type = NewFrame(QStringLiteral("近似線ﾀｲﾌﾟ"), page, "Frame_SN_Type");
  Place(Frame_SN_Type, 134, 28, 276, 166);
  Frame_SN_NonFatigueLimit =
      NewFrame(QStringLiteral("連続低下型"), Frame_SN_Type, "Frame_SN_NonFatigueLimit");
  Place(Frame_SN_NonFatigueLimit, 10, 20, 256, 66);
  optLinear_Main = NewOption(QStringLiteral("直線ﾓﾃﾞﾙ (Linear Model)"), Frame_SN_NonFatigueLimit,
                             "optLinear_Main");
  PlaceFitting(optLinear_Main, 14, 20);
  optCurve_Main = NewOption(QStringLiteral("曲線ﾓﾃﾞﾙ (Curve Model)"), Frame_SN_NonFatigueLimit,
                            "optCurve_Main");
  PlaceFitting(optCurve_Main, 14, 42);
  Frame_SN_FatigueLimit =
      NewFrame(QStringLiteral("疲労限度型"), Frame_SN_Type, "Frame_SN_FatigueLimit");
  Place(Frame_SN_FatigueLimit, 10, 92, 256, 66);
  optBiLinear_Main = NewOption(QStringLiteral("折れ線ﾓﾃﾞﾙ (Bilinear Model)"), Frame_SN_FatigueLimit,
                               "optBiLinear_Main");
  PlaceFitting(optBiLinear_Main, 14, 20);
  optHyperbola_Main = NewOption(QStringLiteral("斜交双曲線ﾓﾃﾞﾙ (Hyperbola Model)"),
                                Frame_SN_FatigueLimit, "optHyperbola_Main");
  PlaceFitting(optHyperbola_Main, 14, 42);
}

void SettingsWindow::BuildFatigueLimitTab(QWidget* page) {
  Label5 = NewLabel(QStringLiteral("疲労限度が既知の場合は、その値を入力してください。"), page,
                    "Label5");
  Place(Label5, 8, 6, 400, 16);
  optFLUnknown_Main =
      NewOption(QStringLiteral("疲労限度が未知 （自動判別）"), page, "optFLUnknown_Main");
  PlaceFitting(optFLUnknown_Main, 24, 38);
  // "Unknown" is the default, which matches the disabled label and box set below.
  optFLUnknown_Main->setChecked(true);
  optFLKnown_Main = NewOption(QStringLiteral("疲労限度が既知"), page, "optFLKnown_Main");
  PlaceFitting(optFLKnown_Main, 24, 66);

  Frame_FatigueLimit = NewFrame(QString(), page, "Frame_FatigueLimit");
  Place(Frame_FatigueLimit, 44, 92, 250, 50);
  const QString caption = QStringLiteral("疲労限度               　　　(MPa)");
  Label2_Main = NewLabel(caption, Frame_FatigueLimit, "Label2_Main");
  Place(Label2_Main, 14, 20, 226, 16);
  Label2_Main->setEnabled(false);
  txtFatigueLimit_Main = NewBox(Frame_FatigueLimit, "txtFatigueLimit_Main");
  txtFatigueLimit_Main->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The run of 18 blanks after the prefix is measured against "9999.99", and the label may widen
  // to fit it.
  PlaceInsideLabel(txtFatigueLimit_Main, Label2_Main, QStringLiteral("疲労限度"), 18,
                   QStringLiteral("9999.99"));
  // The box starts disabled, as after optFLUnknown_Main_Click; optFLKnown_Main_Click enables it.
  txtFatigueLimit_Main->setEnabled(false);
  SetBoxBackground(txtFatigueLimit_Main, BoxBackground::Menu);
}

void SettingsWindow::BuildPsnTab(QWidget* page) {
  Check_PSN = new QCheckBox(QStringLiteral("P-S-N曲線を求める"), page);
  Check_PSN->setObjectName(QStringLiteral("Check_PSN"));
  PlaceFitting(Check_PSN, 10, 6);

  Frame_PSN = NewFrame(QString(), page, "Frame_PSN");
  Place(Frame_PSN, 6, 28, 408, 168);
  Option_PSN_1 = NewOption(QStringLiteral("確率1%，10%，50%，90%，99%におけるP-S-N曲線"), Frame_PSN,
                           "Option_PSN_1");
  PlaceFitting(Option_PSN_1, 8, 10);
  Option_PSN_2 =
      NewOption(QStringLiteral("確率0.1%, 1%，10%，50%，90%，99%, 99.9%におけるP-S-N曲線"),
                Frame_PSN, "Option_PSN_2");
  PlaceFitting(Option_PSN_2, 8, 38);
  // The longest caption is wider than the frame: it takes two lines at its full font size.
  Option_PSN_3 = NewOption(
      QStringLiteral("確率0.01%, 0.1%, 1%，10%，50%，90%，99%, 99.9%,99.99%\nにおけるP-S-N曲線"),
      Frame_PSN, "Option_PSN_3");
  // Height 36 gives the two-line caption both of its lines.
  PlaceFitting(Option_PSN_3, 8, 60, 36);
  Option_PSN_4 =
      NewOption(QStringLiteral("特定の破壊確率におけるP-S-N曲線"), Frame_PSN, "Option_PSN_4");
  PlaceFitting(Option_PSN_4, 8, 100);
  // In two lines as well, so that the coefficient's box beside it has room for a value such as
  // 1.645.
  Option_PSN_5 = NewOption(QStringLiteral("特定の破壊確率(標準偏差の係数倍)\nにおけるP-S-N曲線"),
                           Frame_PSN, "Option_PSN_5");
  PlaceFitting(Option_PSN_5, 8, 124, 36);

  Labe_PSN1 = NewLabel(QStringLiteral("Pr=            %"), Frame_PSN, "Labe_PSN1");
  // The label is placed from Option_PSN_4's right edge, so this must follow the PlaceFitting call
  // that set that button's width.
  Place(Labe_PSN1, Option_PSN_4->geometry().right() + 16, 101, 90, 16);
  Text_PSN1 = NewBox(Frame_PSN, "Text_PSN1");
  Text_PSN1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The run of 12 blanks after "Pr=" is sized to show "99.999" whole.
  PlaceInsideLabel(Text_PSN1, Labe_PSN1, QStringLiteral("Pr="), 12, QStringLiteral("99.999"));
  Label13 = NewLabel(QStringLiteral("Pr=F(±        σ)"), Frame_PSN, "Label13");
  Place(Label13, Option_PSN_5->geometry().right() + 8, 133, 90, 16);
  Text_PSN = NewBox(Frame_PSN, "Text_PSN");
  // The run of 8 blanks is sized for "3.7190". Unlike the other two typed boxes, this box is not
  // right-aligned.
  PlaceInsideLabel(Text_PSN, Label13, QStringLiteral("Pr=F(±"), 8, QStringLiteral("3.7190"));

  // All five options stay disabled and unchecked until Check_PSN is checked, so ShownChoices gives
  // the default psnSet.
  for (OptionButton* option : PsnOptions()) option->setEnabled(false);
  for (QLineEdit* box : {Text_PSN1, Text_PSN}) {
    box->setEnabled(false);
    SetBoxBackground(box, BoxBackground::ScrollBar);
  }
}

void SettingsWindow::BuildOptionsTab(QWidget* page) {
  Label3 =
      NewLabel(QStringLiteral("VEXL標準の前提条件を満足しないデータの解析を行いたい場合には，\n"
                              "下のオプションボタンをチェックして下さい．"),
               page, "Label3");
  Place(Label3, 10, 8, 400, 34);
  // Broken after a phrase, so that the wrap leaves no lone syllables on the second line.
  Label6 = NewLabel(
      QStringLiteral("注:このオプションを選択した場合の解析結果は\nVEXL標準には準拠していません。"),
      page, "Label6");
  SetWarningColour(Label6);
  Place(Label6, 10, 48, 400, 34);
  Check1 = new QCheckBox(QStringLiteral("試験応力範囲条件を無視して解析する． "), page);
  Check1->setObjectName(QStringLiteral("Check1"));
  // Both check boxes start unchecked. Clear unchecks them again, and RecallRunChanges restores
  // Check2 from the record.
  PlaceFitting(Check1, 24, 100);
  Check2 = new QCheckBox(QStringLiteral("データ数条件を無視して解析する．"), page);
  Check2->setObjectName(QStringLiteral("Check2"));
  PlaceFitting(Check2, 24, 130);
}

void SettingsWindow::BuildDisplayTab(QWidget* page) {
  using Kind = ShapeControl::Kind;

  // Frame type: each option beside a small preview of its frame style.
  Frame1 = NewFrame(QStringLiteral("描画フレームタイプ"), page, "Frame1");
  Place(Frame1, 4, 2, 156, 114);
  FT1 = NewOption(QString(), Frame1, "FT1");
  Place(FT1, 8, 34, 18, 18);
  // FT1 starts checked, so ShownChoices reports FrameType::FT1 until FT2 is clicked.
  FT1->setChecked(true);
  FT2 = NewOption(QString(), Frame1, "FT2");
  Place(FT2, 8, 82, 18, 18);
  const struct {
    int left, top;
    int first;  // the preview's first shape: its plotting area
  } previews[] = {{28, 20, 1}, {28, 66, 16}};
  constexpr int kPreviewWidth = 56;
  constexpr int kPreviewHeight = 40;
  // The areas are created first; siblings created later stack above them, so the ticks, lines and
  // markers draw over the areas.
  for (const auto& preview : previews) {
    ShapeControl* area =
        NewShape(Kind::Rectangle, Frame1, QStringLiteral("Shape%1").arg(preview.first));
    Place(area, preview.left, preview.top, kPreviewWidth, kPreviewHeight);
    // Opaque areas show their back colour, which Load and back_color_Click set.
    area->SetOpaque(true);
    Shape[static_cast<std::size_t>(preview.first)] = area;
  }
  // FT1: short ticks along the bottom and left edges (Shape2 to Shape11).
  for (int i = 0; i < 5; ++i) {
    ShapeControl* bottom = NewShape(Kind::Rectangle, Frame1, QStringLiteral("Shape%1").arg(2 + i));
    // The bottom ticks sit at x 37, 46, 55, 64 and 73, at y 56 (the area's bottom, 60, less 4),
    // each 1 by 4.
    Place(bottom, 28 + 9 + 9 * i, 20 + kPreviewHeight - 4, 1, 4);
    Shape[2 + static_cast<std::size_t>(i)] = bottom;
    ShapeControl* left = NewShape(Kind::Rectangle, Frame1, QStringLiteral("Shape%1").arg(7 + i));
    // The left ticks sit at y 26, 32, 38, 44 and 50, each 4 by 1, on the area's left edge.
    Place(left, 28, 20 + 6 + 6 * i, 4, 1);
    Shape[7 + static_cast<std::size_t>(i)] = left;
  }
  // FT2: full grid lines (Shape17 to Shape21), three vertical and two horizontal.
  for (int i = 0; i < 3; ++i) {
    ShapeControl* line = NewShape(Kind::Rectangle, Frame1, QStringLiteral("Shape%1").arg(17 + i));
    // The vertical lines sit at x 42, 56 and 70, spanning the lower area's full height from y 66.
    Place(line, 28 + 14 * (i + 1), 66, 1, kPreviewHeight);
    Shape[17 + static_cast<std::size_t>(i)] = line;
  }
  for (int i = 0; i < 2; ++i) {
    ShapeControl* line = NewShape(Kind::Rectangle, Frame1, QStringLiteral("Shape%1").arg(20 + i));
    // The horizontal lines sit at y 79 and 92, spanning the lower area's full width.
    Place(line, 28, 66 + 13 * (i + 1), kPreviewWidth, 1);
    Shape[20 + static_cast<std::size_t>(i)] = line;
  }
  // Four circle markers in each preview, falling like an S-N curve (Shape12-15, Shape22-25).
  const QPoint markers[] = {{8, 6}, {20, 13}, {32, 20}, {44, 26}};
  for (int i = 0; i < 4; ++i) {
    for (const auto& [top, first] : {std::pair{20, 12}, std::pair{66, 22}}) {
      ShapeControl* marker =
          NewShape(Kind::Circle, Frame1, QStringLiteral("Shape%1").arg(first + i));
      // Subtracting 3 centres each 7-by-7 circle on its point; the first upper marker lands at
      // (33, 23).
      Place(marker, 28 + markers[i].x() - 3, top + markers[i].y() - 3, 7, 7);
      // The markers are filled so that color_set1_Click's fill colour shows.
      marker->SetFilled(true);
      Shape[static_cast<std::size_t>(first) + static_cast<std::size_t>(i)] = marker;
    }
  }
  Label14 = NewLabel(QStringLiteral("背景色"), Frame1, "Label14");
  Place(Label14, 96, 36, 52, 16);
  back_color = NewButton(QStringLiteral("選択"), Frame1, "back_color");
  Place(back_color, 96, 56, 52, 22);

  // Marker shape and colours.
  Frame2 = NewFrame(QStringLiteral("記号タイプ"), page, "Frame2");
  Place(Frame2, 164, 2, 124, 114);
  Mark = new QComboBox(Frame2);
  Mark->setObjectName(QStringLiteral("Mark"));
  // The selected index, 0 to 4, becomes markerShape in ShownChoices.
  Mark->addItems({QStringLiteral("○"), QStringLiteral("◇"), QStringLiteral("□"),
                  QStringLiteral("△"), QStringLiteral("▽")});
  Place(Mark, 8, 20, 48, 22);
  Label11 = NewLabel(QStringLiteral("配色"), Frame2, "Label11");
  Place(Label11, 64, 23, 28, 16);
  // color2 is created before color1 so that color1 sits on top of it.
  color2 = NewShape(Kind::Rectangle, Frame2, QStringLiteral("color2"));
  Place(color2, 94, 21, 20, 20);
  color2->SetOpaque(true);
  color2->SetBackColour(kBlack);
  color1 = NewShape(Kind::Rectangle, Frame2, QStringLiteral("color1"));
  // color1 sits 3 pixels inside color2 on every side, so color2 shows as a ring around it.
  Place(color1, 97, 24, 14, 14);
  color1->SetOpaque(true);
  color1->SetBorderVisible(false);
  color1->SetBackColour(kWhite);
  Label9 = NewLabel(QStringLiteral("塗りつぶし"), Frame2, "Label9");
  Place(Label9, 8, 56, 60, 16);
  color_set1 = NewButton(QStringLiteral("選択"), Frame2, "color_set1");
  Place(color_set1, 68, 52, 48, 22);
  Label7 = NewLabel(QStringLiteral("枠線"), Frame2, "Label7");
  Place(Label7, 8, 86, 60, 16);
  color_set2 = NewButton(QStringLiteral("選択"), Frame2, "color_set2");
  Place(color_set2, 68, 82, 48, 22);

  // Regression line.
  Frame3 = NewFrame(QStringLiteral("回帰線設定"), page, "Frame3");
  Place(Frame3, 292, 2, 124, 114);
  Label8 = NewLabel(QStringLiteral("線幅"), Frame3, "Label8");
  Place(Label8, 8, 23, 30, 16);
  LineW = new QComboBox(Frame3);
  LineW->setObjectName(QStringLiteral("LineW"));
  // The list is editable, but NoInsert keeps typed text from being added as an item.
  LineW->setEditable(true);
  LineW->setInsertPolicy(QComboBox::NoInsert);
  // The items are 1.0 + 0.5 × index, the formula LineW_Click uses.
  LineW->addItems({QStringLiteral("1.0"), QStringLiteral("1.5"), QStringLiteral("2.0"),
                   QStringLiteral("2.5"), QStringLiteral("3.0"), QStringLiteral("3.5"),
                   QStringLiteral("4.0")});
  Place(LineW, 40, 20, 76, 22);
  Label10 = NewLabel(QStringLiteral("線色"), Frame3, "Label10");
  Place(Label10, 8, 56, 30, 16);
  Line_colorS = NewButton(QStringLiteral("選択"), Frame3, "Line_colorS");
  Place(Line_colorS, 40, 52, 48, 22);
  // Beyond the standard: the failure probability written at the right end of each P-S-N curve.
  chkPsnLabels = new QCheckBox(QStringLiteral("P-S-N確率表示"), Frame3);
  chkPsnLabels->setObjectName(QStringLiteral("chkPsnLabels"));
  chkPsnLabels->setToolTip(QStringLiteral("P-S-N曲線の右端にその破壊確率を表示します"));
  PlaceFitting(chkPsnLabels, 8, 76);
  // This is the 104-by-1 sample line; Load's LineW_Click(0) sets its height again after this.
  AnaLine = NewShape(Kind::Rectangle, Frame3, QStringLiteral("AnaLine"));
  Place(AnaLine, 10, 100, 104, 1);
  AnaLine->SetOpaque(true);
  AnaLine->SetBackColour(kBlack);
  AnaLine->SetHeightTwips(15);

  // Drawing scale.
  Frame5 = NewFrame(QStringLiteral("描画スケール"), page, "Frame5");
  Place(Frame5, 4, 118, 412, 80);
  Option3 = NewOption(QStringLiteral("自動設定"), Frame5, "Option3");
  PlaceFitting(Option3, 12, 24);
  // Option3 starts checked, so the scale labels and boxes below start disabled.
  Option3->setChecked(true);
  Option4 = NewOption(QStringLiteral("手動設定"), Frame5, "Option4");
  PlaceFitting(Option4, 12, 50);
  Option_Low = NewLabel(QStringLiteral("下限値"), Frame5, "Option_Low");
  Option_Low->setAlignment(Qt::AlignCenter);
  Place(Option_Low, 176, 14, 100, 16);
  Option_Up = NewLabel(QStringLiteral("上限値"), Frame5, "Option_Up");
  Option_Up->setAlignment(Qt::AlignCenter);
  Place(Option_Up, 290, 14, 100, 16);
  Option_Life = NewLabel(QStringLiteral("寿命軸"), Frame5, "Option_Life");
  Place(Option_Life, 124, 35, 48, 16);
  Option_Stress = NewLabel(QStringLiteral("応力軸"), Frame5, "Option_Stress");
  Place(Option_Stress, 124, 57, 48, 16);
  X_Low = NewBox(Frame5, "X_Low");
  Place(X_Low, 176, 32, 100, 20);
  X_Up = NewBox(Frame5, "X_Up");
  Place(X_Up, 290, 32, 100, 20);
  Y_Low = NewBox(Frame5, "Y_Low");
  Place(Y_Low, 176, 54, 100, 20);
  Y_Up = NewBox(Frame5, "Y_Up");
  Place(Y_Up, 290, 54, 100, 20);
  // These stay disabled until Option4_Click enables them.
  for (QWidget* control : std::initializer_list<QWidget*>{Option_Life, Option_Stress, Option_Low,
                                                          Option_Up, X_Low, X_Up, Y_Low, Y_Up}) {
    control->setEnabled(false);
  }
}

}  // namespace sn::gui
