// The result window frmDraw: the S-N diagram, the result fields of the last analysis run, the
// status bar and the menus that save, redraw, show help and end the program.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <vector>

#include "analysis/FitDiagnostics.h"
#include "analysis/Session.h"
#include "gui/CommonDialog.h"

class QImage;

namespace sn::gui {

// What the result window's menus ask of the program.
class ResultCommands {
 public:
  virtual ~ResultCommands() = default;
  virtual void CallMainMenu() = 0;
  virtual void SaveResults() = 0;
  virtual void SaveMetafile() = 0;
  virtual void SaveBitmap() = 0;
  virtual void EndProgram() = 0;  // End, and the close box
  virtual void DeleteDiagram() = 0;
  virtual void RedrawDiagram() = 0;
  virtual void StatusBarShown(bool shown) = 0;  // the canvas and the title rows follow
  virtual void ShowHelp() = 0;
  virtual void ShowVersion() = 0;
  virtual void OpenFromResults() {}  // Ctrl+O: the settings window's Open button
  // The exports and the large diagram window.
  virtual void SaveSvg() {}
  virtual void SavePdf() {}
  virtual void SavePng() {}
  virtual void SaveCurvePoints() {}
  virtual void SaveReport() {}
  virtual void ShowLargeDiagram() {}
  virtual void ShowStatistics() {}  // the statistics window beyond the standard
  virtual void CancelRun() {}       // the Cancel button of the progress indicator
};

// The window's caption; after a run it is followed by the analysed file's name.
inline const QString kResultWindowCaption = QStringLiteral("VEXL標準S-N曲線回帰ﾌﾟﾛｸﾞﾗﾑ");

// The picture box: the canvas's persistent image inside a sunken two-pixel border.
class CanvasView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBorder = 2;
  explicit CanvasView(QWidget* parent);
  // The image shown; it belongs to the canvas and outlives the view.
  void SetImage(const QImage* image);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage* image_{nullptr};
};

class ResultWindow final : public QMainWindow {
  Q_OBJECT

 public:
  ResultWindow(ResultCommands& commands, DialogPort& dialogs);

  // Client sizes in pixels: the full window, and the diagram alone (result pane hidden).
  static constexpr int kClientWidth = 790;   // 11850 twips
  static constexpr int kDiagramWidth = 393;  // 5895 twips
  static constexpr int kClientHeight = 339;  // 5085 twips
  // Picture box heights with and without the status bar: 4815 and 5075 twips.
  static constexpr int kPictureHeight = 321;
  static constexpr int kPictureHeightNoStatusBar = 338;

  // Writes the run's texts into the result fields, and the analysed file's name into the caption.
  void ShowFields(const ResultFields& fields);
  // The findings on the last completed run's fit, on the line under the fields; none clears it.
  void ShowDiagnostics(const std::vector<FitDiagnostic>& diagnostics);

  // The canvas's image the picture box shows (it belongs to the canvas and outlives the window),
  // and a repaint of the picture box after a drawing.
  void ShowCanvasImage(const QImage* image);
  void RepaintCanvas();
  // The window's file dialog, which the save commands open.
  CommonDialog& FileDialog() { return CommonDialog_Draw; }

  // The progress indicator of a run that works for long: shown over the foot of the diagram, with
  // its Cancel button; Cancel pressed shows that the run is stopping.
  void ShowRunProgress(bool shown);
  void ShowRunStopping();
  // Whether widget is the progress indicator or one of its controls: they take the user's input
  // while a run works, when the rest of the windows do not.
  bool IsRunProgressControl(const QWidget* widget) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildShortcuts();
  void Detail_Click(bool ticked);
  void View_StatusBar_Click(bool ticked);

  // Controls, named as the window names them (also their objectName).
  CanvasView* pctDraw_Draw;
  CommonDialog CommonDialog_Draw;
  QLabel* Label1;
  QLineEdit* Text1;
  QLabel* Label9;
  QLineEdit* TreatFile;
  QLabel* Label2;
  QPlainTextEdit* Text2;
  QLabel* Label3;
  QLineEdit* Text3;
  QLabel* Label7;
  QLineEdit* Text7;
  QLabel* Label4;
  QLineEdit* Text4;
  QLabel* Label5;
  QLineEdit* Text5;
  QLabel* Label6;
  QLineEdit* Text6;
  QLabel* Label8;
  QPlainTextEdit* Text8;
  QLabel* lblDiagnostics;    // the fit's diagnostics beyond the standard
  QFrame* fraProgress_Draw;  // the progress indicator of a long run
  QLabel* lblProgress_Draw;
  QProgressBar* barProgress_Draw;
  QPushButton* cmdCancel_Draw;
  QStatusBar* StatusBar;
  QMenu* File;
  QAction* CallMainMenu;
  QAction* Save;
  QAction* MetaCopy;
  QAction* BitCopy;
  QAction* SvgCopy;
  QAction* PdfCopy;
  QAction* PngCopy;
  QAction* CurveCopy;
  QAction* ReportSave;
  QAction* End;
  QMenu* MenuView;
  QAction* Delete;
  QAction* ReDraw;
  QAction* Detail;
  QAction* View_StatusBar;
  QAction* View_Large;
  QMenu* MenuHelp;
  QAction* Help_Index;
  QAction* Version;
  QMenu* MenuStatistics;  // statistics beyond the standard
  QAction* StatisticsOpen;

  ResultCommands& commands_;
  QWidget* client_;
};

}  // namespace sn::gui
