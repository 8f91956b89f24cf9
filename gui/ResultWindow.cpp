// The result window frmDraw: diagram, result fields, status bar and menus.
#include "gui/ResultWindow.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>

#include "analysis/RunRecord.h"
#include "gui/Controls.h"
#include "gui/WindowFont.h"

namespace sn::gui {
namespace {

// Creates a label under parent and gives it the member's name as objectName. Left, top and width
// go through Px like every other layout number here, but the height of 16 is passed to Place
// unconverted. The text is plain, so a caption holding "<" or "&" shows literally and is not
// parsed as rich text.
QLabel* NewCaption(
    const QString& caption, QWidget* parent, const char* name, int left, int top, int width) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  Place(label, Px(left), Px(top), Px(width), 16);
  return label;
}

// Creates a read-only single-line field with 1-pixel side margins so its text keeps off the frame.
// All four coordinates go through Px.
QLineEdit* NewField(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setReadOnly(true);
  field->setTextMargins(1, 0, 1, 0);
  Place(field, Px(left), Px(top), Px(width), Px(height));
  return field;
}

// Creates a read-only multi-line area for texts that may run past one line (Text2 and Text8), with
// a document margin of 1.
QPlainTextEdit* NewTextArea(
    QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* area = new QPlainTextEdit(parent);
  area->setObjectName(QString::fromLatin1(name));
  area->setReadOnly(true);
  area->document()->setDocumentMargin(1);
  Place(area, Px(left), Px(top), Px(width), Px(height));
  return area;
}

// Appends a named action to menu. The caller connects it, as BuildMenus does.
QAction* NewItem(const QString& caption, QMenu* menu, const char* name) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// WA_OpaquePaintEvent lets Qt skip erasing the background before each paint. paintEvent keeps that
// promise by filling its whole rect white first.
CanvasView::CanvasView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

// Only the pointer is kept, so the image must stay alive for as long as the view may paint; null
// leaves a white box. update() schedules a repaint rather than painting at once.
void CanvasView::SetImage(const QImage* image) {
  image_ = image;
  update();
}

// The image is drawn at (kBorder, kBorder) before the frame lines, so the lines overwrite any
// image pixels that reach under the two-pixel frame.
void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (image_ != nullptr) painter.drawImage(QPoint(kBorder, kBorder), *image_);
  // The sunken 3-D border of a picture box: grey and dark grey above and left, white and light
  // grey below and right: two pixels on each side, outside the canvas's own pixels.
  const QRect r = rect();
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
  painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
  // The light lines come after the dark ones, so where they meet at the top-right and bottom-left
  // corner pixels the light colour wins.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
  painter.setPen(palette().color(QPalette::Midlight));
  painter.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
  painter.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
}

// CustomizeWindowHint with only the title, system menu, minimise and close hints leaves out the
// maximise button. Together with the setFixedSize calls at the end, the window cannot be resized.
ResultWindow::ResultWindow(ResultCommands& commands, DialogPort& dialogs)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint),
      CommonDialog_Draw(dialogs, this),
      commands_(commands) {
  setObjectName(QStringLiteral("frmDraw"));
  setWindowTitle(kResultWindowCaption);
  setFont(WindowFont());

  // Every control is a child of client_ placed at absolute positions through Place; no layout
  // manages them.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("frmDraw_Client"));
  setCentralWidget(client_);

  pctDraw_Draw = new CanvasView(client_);
  pctDraw_Draw->setObjectName(QStringLiteral("pctDraw_Draw"));
  // kDiagramWidth and kPictureHeight are already pixels, so they go to Place without Px.
  Place(pctDraw_Draw, 0, 0, kDiagramWidth, kPictureHeight);

  using namespace result_caption;
  // The result pane's coordinates go through Px and start at a left of 6000, to the right of the
  // picture box.
  Label1 = NewCaption(QString::fromUtf8(kModel), client_, "Label1", 6000, 0, 3255);
  Text1 = NewField(client_, "Text1", 6000, 240, 3255, 270);
  Label9 = NewCaption(QString::fromUtf8(kTreatFile), client_, "Label9", 9600, 0, 2175);
  TreatFile = NewField(client_, "TreatFile", 9480, 240, 2295, 270);
  Label2 = NewCaption(QString::fromUtf8(kEquation), client_, "Label2", 6000, 720, 5775);
  Text2 = NewTextArea(client_, "Text2", 6000, 960, 5775, 495);
  Label3 = NewCaption(QString::fromUtf8(kFatigueLimit), client_, "Label3", 6000, 1680, 2415);
  Text3 = NewField(client_, "Text3", 6000, 1920, 2415, 270);
  Label7 = NewCaption(QString::fromUtf8(kKneeLife), client_, "Label7", 8880, 1680, 2895);
  Text7 = NewField(client_, "Text7", 8880, 1920, 2895, 270);
  Label4 = NewCaption(QString::fromUtf8(kRes), client_, "Label4", 6000, 2400, 2415);
  Text4 = NewField(client_, "Text4", 6000, 2640, 2415, 270);
  Label5 = NewCaption(QString::fromUtf8(kResPerDatum), client_, "Label5", 8880, 2400, 2895);
  Text5 = NewField(client_, "Text5", 8880, 2640, 2895, 270);
  Label6 = NewCaption(QString::fromUtf8(kStandardDeviation), client_, "Label6", 6000, 3120, 5775);
  Text6 = NewField(client_, "Text6", 6000, 3360, 5775, 270);
  Label8 = NewCaption(QString::fromUtf8(kRemark), client_, "Label8", 6000, 3840, 5775);
  Text8 = NewTextArea(client_, "Text8", 6000, 4080, 5775, 495);
  // Text8 and lblDiagnostics get their colours through SetWarningColour; Text8 passes the Text
  // role explicitly.
  SetWarningColour(Text8, QPalette::Text);
  // The diagnostics of the fit beyond the standard, one line under the fields.
  lblDiagnostics = NewCaption(QString(), client_, "lblDiagnostics", 6000, 4590, 5775);
  SetWarningColour(lblDiagnostics);

  // The progress indicator, hidden until a run has worked for a while, over the diagram's foot.
  fraProgress_Draw = new QFrame(client_);
  fraProgress_Draw->setObjectName(QStringLiteral("fraProgress_Draw"));
  fraProgress_Draw->setFrameShape(QFrame::Panel);
  fraProgress_Draw->setFrameShadow(QFrame::Raised);
  fraProgress_Draw->setAutoFillBackground(true);
  // The frame sits 36 pixels in from each side and ends 12 pixels above the picture's foot. With
  // kPictureHeight 321 it spans top 259 to 309, and its width is 393 - 72 = 321.
  Place(fraProgress_Draw, 36, kPictureHeight - 62, kDiagramWidth - 72, 50);
  lblProgress_Draw = new QLabel(QStringLiteral("解析中です…"), fraProgress_Draw);
  lblProgress_Draw->setObjectName(QStringLiteral("lblProgress_Draw"));
  // Inside the frame, the label runs from 8 to 313 (width 305), and the bar from 8 to 221 (width
  // 213). The button runs from 229 to 313, leaving an 8-pixel gap after the bar and 8 pixels to
  // the frame's edge.
  Place(lblProgress_Draw, 8, 4, kDiagramWidth - 88, 16);
  barProgress_Draw = new QProgressBar(fraProgress_Draw);
  barProgress_Draw->setObjectName(QStringLiteral("barProgress_Draw"));
  barProgress_Draw->setRange(0, 0);  // busy: the run cannot tell how far it has come
  barProgress_Draw->setTextVisible(false);
  Place(barProgress_Draw, 8, 24, kDiagramWidth - 180, 18);
  cmdCancel_Draw = new QPushButton(QStringLiteral("キャンセル"), fraProgress_Draw);
  cmdCancel_Draw->setObjectName(QStringLiteral("cmdCancel_Draw"));
  Place(cmdCancel_Draw, kDiagramWidth - 164, 20, 84, 24);
  // The click only forwards to CancelRun. The window changes its own look only when
  // ShowRunStopping is called.
  connect(cmdCancel_Draw, &QPushButton::clicked, this, [this] { commands_.CancelRun(); });
  // The frame starts hidden; ShowRunProgress(true) shows it.
  fraProgress_Draw->hide();

  // The status bar is a plain child of client_ rather than the main window's own status bar, so it
  // is placed by hand. Its size grip is off because the window has a fixed size.
  StatusBar = new QStatusBar(client_);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  auto* panel = new QLabel(StatusBar);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  // The single panel gets stretch factor 1, so it fills the bar's width.
  StatusBar->addWidget(panel, 1);
  // Its top Px(4830) plus its height Px(255) make 5085, the twips of kClientHeight, so the bar
  // ends at the client area's foot.
  Place(StatusBar, 0, Px(4830), kClientWidth, Px(255));

  // BuildMenus must run first: BuildShortcuts sets shortcuts on Save, ReDraw and End, which
  // BuildMenus creates.
  BuildMenus();
  BuildShortcuts();
  client_->setFixedSize(kClientWidth, kClientHeight);
  // The menu bar lies outside the central widget, so its height is added. For example, a 20-pixel
  // menu bar makes the window 359 pixels tall.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

// Each action forwards to a ResultCommands call, except Detail and View_StatusBar, which are
// checkable and handled by the window's own slots.
void ResultWindow::BuildMenus() {
  File = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  File->setObjectName(QStringLiteral("File"));
  CallMainMenu = NewItem(QStringLiteral("解析設定画面の呼び出し(&M)..."), File, "CallMainMenu");
  Save = NewItem(QStringLiteral("解析結果(データ，回帰係数)の保存(&S)..."), File, "Save");
  MetaCopy = NewItem(QStringLiteral("解析画像(拡張メタファイル)の保存(&M)"), File, "MetaCopy");
  BitCopy = NewItem(QStringLiteral("解析画像(ビットマップファイル)の保存(&B)"), File, "BitCopy");
  SvgCopy = NewItem(QStringLiteral("解析画像(SVG)の保存(&V)..."), File, "SvgCopy");
  PdfCopy = NewItem(QStringLiteral("解析画像(PDF)の保存(&P)..."), File, "PdfCopy");
  PngCopy = NewItem(QStringLiteral("解析画像(高解像度PNG)の保存(&N)..."), File, "PngCopy");
  CurveCopy = NewItem(QStringLiteral("曲線の点列(CSV)の保存(&C)..."), File, "CurveCopy");
  ReportSave = NewItem(QStringLiteral("解析レポート(PDF)の保存(&R)..."), File, "ReportSave");
  File->addSeparator();
  End = NewItem(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑの終了(&X)"), File, "End");

  MenuView = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  MenuView->setObjectName(QStringLiteral("MenuView"));
  Delete = NewItem(QStringLiteral("ｸﾞﾗﾌの削除(&D)"), MenuView, "Delete");
  ReDraw = NewItem(QStringLiteral("ｸﾞﾗﾌの再描画(&R)"), MenuView, "ReDraw");
  MenuView->addSeparator();
  Detail = NewItem(QStringLiteral("解析結果表示(&A)"), MenuView, "Detail");
  Detail->setCheckable(true);
  // Detail and View_StatusBar start ticked, matching the window's initial full width and visible
  // status bar. triggered passes each one's new ticked state to its slot.
  Detail->setChecked(true);
  View_StatusBar = NewItem(QStringLiteral("ｽﾃｰﾀｽﾊﾞｰ表示(&B)"), MenuView, "View_StatusBar");
  View_StatusBar->setCheckable(true);
  View_StatusBar->setChecked(true);
  View_Large = NewItem(QStringLiteral("グラフの拡大表示(&L)..."), MenuView, "View_Large");

  MenuStatistics = menuBar()->addMenu(QStringLiteral("統計(&T)"));
  MenuStatistics->setObjectName(QStringLiteral("MenuStatistics"));
  StatisticsOpen = NewItem(QStringLiteral("モデル比較・最尤推定・信頼限界(&S)..."), MenuStatistics,
                           "StatisticsOpen");

  MenuHelp = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  MenuHelp->setObjectName(QStringLiteral("MenuHelp"));
  Help_Index = NewItem(QStringLiteral("ﾍﾙﾌﾟ(&H)..."), MenuHelp, "Help_Index");
  // With WindowShortcut context, F1 works while focus is on any widget of this window.
  Help_Index->setShortcut(QKeySequence(Qt::Key_F1));
  Help_Index->setShortcutContext(Qt::WindowShortcut);
  MenuHelp->addSeparator();
  Version = NewItem(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."), MenuHelp, "Version");

  connect(CallMainMenu, &QAction::triggered, this, [this] { commands_.CallMainMenu(); });
  connect(Save, &QAction::triggered, this, [this] { commands_.SaveResults(); });
  connect(MetaCopy, &QAction::triggered, this, [this] { commands_.SaveMetafile(); });
  connect(BitCopy, &QAction::triggered, this, [this] { commands_.SaveBitmap(); });
  connect(SvgCopy, &QAction::triggered, this, [this] { commands_.SaveSvg(); });
  connect(PdfCopy, &QAction::triggered, this, [this] { commands_.SavePdf(); });
  connect(PngCopy, &QAction::triggered, this, [this] { commands_.SavePng(); });
  connect(CurveCopy, &QAction::triggered, this, [this] { commands_.SaveCurvePoints(); });
  connect(ReportSave, &QAction::triggered, this, [this] { commands_.SaveReport(); });
  connect(View_Large, &QAction::triggered, this, [this] { commands_.ShowLargeDiagram(); });
  connect(End, &QAction::triggered, this, [this] { commands_.EndProgram(); });
  connect(Delete, &QAction::triggered, this, [this] { commands_.DeleteDiagram(); });
  connect(ReDraw, &QAction::triggered, this, [this] { commands_.RedrawDiagram(); });
  connect(Detail, &QAction::triggered, this, &ResultWindow::Detail_Click);
  connect(View_StatusBar, &QAction::triggered, this, &ResultWindow::View_StatusBar_Click);
  connect(Help_Index, &QAction::triggered, this, [this] { commands_.ShowHelp(); });
  connect(Version, &QAction::triggered, this, [this] { commands_.ShowVersion(); });
  connect(StatisticsOpen, &QAction::triggered, this, [this] { commands_.ShowStatistics(); });
}

// The keys of daily use beside the menus' access keys: Ctrl+S saves the results, F5 redraws,
// Ctrl+Q ends the program, F1 opens the manual; Ctrl+W closes the window (which ends the
// program, as its close box does) and Ctrl+O opens a data file through the settings window.
void ResultWindow::BuildShortcuts() {
  Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ReDraw->setShortcut(QKeySequence(Qt::Key_F5));
  End->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Save, ReDraw and End get the same window-wide context as Help_Index's F1.
  for (QAction* action : {Save, ReDraw, End}) action->setShortcutContext(Qt::WindowShortcut);
  // These QShortcuts are parented to the window and live as long as it does. close() goes through
  // closeEvent.
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  closeKey->setObjectName(QStringLiteral("CloseShortcut"));
  connect(closeKey, &QShortcut::activated, this, &QWidget::close);
  auto* openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  openKey->setObjectName(QStringLiteral("OpenShortcut"));
  connect(openKey, &QShortcut::activated, this, [this] { commands_.OpenFromResults(); });
}

// Single-line fields get their cursor moved back to 0 after setText, so a text longer than the
// field shows its start rather than its end. The multi-line areas take their text with
// setPlainText.
void ResultWindow::ShowFields(const ResultFields& fields) {
  const auto set = [](QLineEdit* field, const std::string& text) {
    field->setText(QString::fromStdString(text));
    field->setCursorPosition(0);
  };
  set(Text1, fields.Text1);
  Text2->setPlainText(QString::fromStdString(fields.Text2));
  set(Text3, fields.Text3);
  set(Text4, fields.Text4);
  set(Text5, fields.Text5);
  set(Text6, fields.Text6);
  set(Text7, fields.Text7);
  Text8->setPlainText(QString::fromStdString(fields.Text8));
  set(TreatFile, fields.TreatFile);
  // An empty TreatFile leaves the bare caption. "a.dat" gives the caption followed by " - a.dat".
  setWindowTitle(fields.TreatFile.empty() ? kResultWindowCaption
                                          : kResultWindowCaption + QStringLiteral(" - ") +
                                                QString::fromStdString(fields.TreatFile));
}

// The line shows as many of the texts as fit its width, the tip all of them, one a line.
void ResultWindow::ShowDiagnostics(const std::vector<FitDiagnostic>& diagnostics) {
  QStringList texts;
  // The texts are kept in the order of diagnostics.
  for (const FitDiagnostic& d : diagnostics) texts << QString::fromStdString(d.text);
  // No diagnostics give an empty line, which clears the label. Texts "A" and "B" give "注意: A / B".
  const QString line =
      texts.isEmpty() ? QString() : QStringLiteral("注意: ") + texts.join(QStringLiteral(" / "));
  // The line is cut with an ellipsis at the right to fit the label's width as it stands when this
  // is called.
  lblDiagnostics->setText(
      lblDiagnostics->fontMetrics().elidedText(line, Qt::ElideRight, lblDiagnostics->width()));
  // The tip joins the same texts with line breaks; with none it is empty and no tip shows.
  lblDiagnostics->setToolTip(texts.join(QLatin1Char('\n')));
  // The accessible description gets the whole line, not the cut one.
  lblDiagnostics->setAccessibleDescription(line);
}

void ResultWindow::ShowRunProgress(bool shown) {
  // The text and Cancel are reset only when the frame goes from hidden to shown. A repeated
  // ShowRunProgress(true) while a run is stopping keeps the stopping text and the disabled button.
  if (shown && fraProgress_Draw->isHidden()) {
    lblProgress_Draw->setText(QStringLiteral("解析中です…"));
    cmdCancel_Draw->setEnabled(true);
  }
  fraProgress_Draw->setVisible(shown);
  // raise keeps the frame above its siblings, the picture box among them, whatever their stacking
  // order has become.
  if (shown) fraProgress_Draw->raise();
}

void ResultWindow::ShowRunStopping() {
  // Visibility is left alone. Disabling Cancel stops CancelRun from being asked for again until
  // the next ShowRunProgress(true) from hidden.
  lblProgress_Draw->setText(QStringLiteral("解析を中止しています…"));
  cmdCancel_Draw->setEnabled(false);
}

bool ResultWindow::IsRunProgressControl(const QWidget* widget) const {
  // True for the frame itself or any of its descendants: the label, the bar and the button.
  return widget == fraProgress_Draw || fraProgress_Draw->isAncestorOf(widget);
}

// The pointer is passed on as it is; the image must outlive its display.
void ResultWindow::ShowCanvasImage(const QImage* image) { pctDraw_Draw->SetImage(image); }

// Repaints without changing the pointer, for when the image's pixels changed in place.
void ResultWindow::RepaintCanvas() { pctDraw_Draw->update(); }

// The tick shows the result pane: the full width, or only the picture box's width.
void ResultWindow::Detail_Click(bool ticked) {
  // Only the width changes, 790 or 393. The result pane's controls stay in client_, which keeps
  // its fixed 790 width, and simply lie past the window's edge.
  setFixedWidth(ticked ? kClientWidth : kDiagramWidth);
}

// The tick shows the status bar; without it the picture box reaches down to the window's edge.
void ResultWindow::View_StatusBar_Click(bool ticked) {
  // The picture is 321 pixels tall beside the status bar and 338 without it, one pixel short of
  // kClientHeight 339. The commands are told after the resize.
  StatusBar->setVisible(ticked);
  pctDraw_Draw->resize(kDiagramWidth, ticked ? kPictureHeight : kPictureHeightNoStatusBar);
  commands_.StatusBarShown(ticked);
}

void ResultWindow::closeEvent(QCloseEvent* event) {
  // Every close, whether by the close box, Ctrl+W or close() from code, asks EndProgram. The event
  // is then accepted whatever EndProgram did.
  commands_.EndProgram();
  event->accept();
}

}  // namespace sn::gui
