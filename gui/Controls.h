// Small controls of the windows: option buttons that only their handlers unmark, the preview
// shapes of the display tab, the two-row tab header of the settings window, and placing
// controls by twips.
#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <initializer_list>

#include "core/Records.h"
#include "render/QtConversions_qt.h"

class QTabWidget;

namespace sn::gui {

// Twips per pixel of the windows' layout.
inline constexpr int kTwipsPerPixel = 15;
// Pixels of a length in twips, to the nearest pixel. The layout's lengths are never negative, so
// adding a half and truncating rounds them, and the function stays usable in constants.
constexpr int Px(double twips) {
  return static_cast<int>(twips / kTwipsPerPixel + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// Places a control at (x, y) with size w x h, all in pixels.
void Place(QWidget* widget, int x, int y, int w, int h);

// Lets Esc and Ctrl+W close a window of its own (the large diagram, the help), whichever of
// its controls has the focus.
void CloseWithEscapeAndCtrlW(QWidget* window);

// Shows the text of role (the label text, or the text of a box) in the program's warning colour,
// red: the remark field, the note on the overrides, the fit's diagnostics and refused input.
void SetWarningColour(QWidget* widget, QPalette::ColorRole role = QPalette::WindowText);

// Background colours of text boxes, by the system-colour index the settings window names.
enum class BoxBackground {
  ScrollBar = 0,    // system colour 0
  Menu = 4,         // system colour 4
  ButtonFace = 15,  // system colour 15
  White
};
// Sets the box's background; the choice is kept as the box's "boxBackground" property (an int).
void SetBoxBackground(QLineEdit* box, BoxBackground background);
BoxBackground BoxBackgroundOf(const QLineEdit* box);

// An option button: a click marks it and never unmarks it; its group's other buttons are
// unmarked by the handlers (MarkOnly), so that buttons in different frames can form one group
// and every button of a group can be unmarked.
class OptionButton final : public QRadioButton {
  Q_OBJECT

 public:
  OptionButton(const QString& caption, QWidget* parent);

 protected:
  void nextCheckState() override;
};

// Marks chosen and unmarks the other buttons of group.
void MarkOnly(OptionButton* chosen, std::initializer_list<OptionButton*> group);

// A preview shape: a rectangle or circle with a background (when opaque), a solid fill colour
// (when filled) and an outline. Its height is kept in twips, so that fractional heights of the
// line-width preview stay exact.
class ShapeControl final : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Rectangle, Circle };

  ShapeControl(Kind kind, QWidget* parent);

  void SetBackColour(Colour colour);
  Colour BackColour() const { return backColour_; }
  void SetOpaque(bool opaque);
  void SetFillColour(Colour colour);
  Colour FillColour() const { return fillColour_; }
  void SetFilled(bool filled);
  void SetBorderColour(Colour colour);
  Colour BorderColour() const { return borderColour_; }
  void SetBorderVisible(bool visible);
  // Height in twips; the widget takes the nearest whole pixel, at least one.
  void SetHeightTwips(double twips);
  double HeightTwips() const { return heightTwips_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  Colour backColour_{kWhite};
  bool opaque_{false};
  Colour fillColour_{kWhite};
  bool filled_{false};
  Colour borderColour_{kBlack};
  bool borderVisible_{true};
  double heightTwips_{0};
};

// The tab captions of a tab control in rows of a fixed number of tabs, first row on top, as a
// header above the tab control's pages (whose own one-row tab bar is hidden): six Japanese
// captions do not fit one row of the settings window.
class TabRows final : public QWidget {
  Q_OBJECT

 public:
  TabRows(QTabWidget* tabs, int tabsPerRow, QWidget* parent);

  static constexpr int kRowHeight = 20;
  QRect TabRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTabWidget* tabs_;
  int tabsPerRow_;
};

}  // namespace sn::gui
