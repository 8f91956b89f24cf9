// Small controls of the windows.
#include "gui/Controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

namespace sn::gui {

void Place(QWidget* widget, int x, int y, int w, int h) { widget->setGeometry(x, y, w, h); }

// Both Escape and Ctrl+W close the window. WindowShortcut lets them fire wherever the focus is
// inside that window. The shortcuts are the window's children and go with it.
void CloseWithEscapeAndCtrlW(QWidget* window) {
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
  }
}

// Only the given role is recoloured; the widget's other palette colours stay as they were.
void SetWarningColour(QWidget* widget, QPalette::ColorRole role) {
  QPalette palette = widget->palette();
  palette.setColor(role, Qt::red);
  widget->setPalette(palette);
}

// ButtonFace takes the Button colour, Menu the Window colour and ScrollBar the Midlight colour of
// the box's current palette; any other choice stays white.
void SetBoxBackground(QLineEdit* box, BoxBackground background) {
  QPalette palette = box->palette();
  QColor colour = Qt::white;
  if (background == BoxBackground::ButtonFace) colour = box->palette().color(QPalette::Button);
  if (background == BoxBackground::Menu) colour = box->palette().color(QPalette::Window);
  if (background == BoxBackground::ScrollBar) colour = box->palette().color(QPalette::Midlight);
  // The base colour of every state, so that a disabled box shows the same background; a white
  // box that is disabled takes the window's colour, so that it looks disabled.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, colour);
  }
  if (background == BoxBackground::White) {
    palette.setColor(QPalette::Disabled, QPalette::Base, box->palette().color(QPalette::Window));
  }
  box->setPalette(palette);
  // Stored on the box so that BoxBackgroundOf can read the choice back. A box never passed through
  // here reads 0, the enumerator of value 0.
  box->setProperty("boxBackground", static_cast<int>(background));
}

BoxBackground BoxBackgroundOf(const QLineEdit* box) {
  return static_cast<BoxBackground>(box->property("boxBackground").toInt());
}

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
  // Sibling buttons no longer clear each other automatically; MarkOnly does that for the groups
  // the windows name.
  setAutoExclusive(false);
}

// A click on an already checked button keeps it checked instead of toggling it off.
void OptionButton::nextCheckState() { setChecked(true); }

// chosen is checked even when it is not listed in group; every other listed button is cleared.
void MarkOnly(OptionButton* chosen, std::initializer_list<OptionButton*> group) {
  chosen->setChecked(true);
  for (OptionButton* button : group) {
    if (button != chosen) button->setChecked(false);
  }
}

ShapeControl::ShapeControl(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  // Clicks pass through the shape to the widgets beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::SetBackColour(Colour colour) {
  backColour_ = colour;
  update();
}

void ShapeControl::SetOpaque(bool opaque) {
  opaque_ = opaque;
  update();
}

void ShapeControl::SetFillColour(Colour colour) {
  fillColour_ = colour;
  update();
}

void ShapeControl::SetFilled(bool filled) {
  filled_ = filled;
  update();
}

void ShapeControl::SetBorderColour(Colour colour) {
  borderColour_ = colour;
  update();
}

void ShapeControl::SetBorderVisible(bool visible) {
  borderVisible_ = visible;
  update();
}

void ShapeControl::SetHeightTwips(double twips) {
  heightTwips_ = twips;
  // The height in pixels is the twips divided by kTwipsPerPixel and rounded, never below 1, so
  // zero twips still gives a one-pixel line. The width is kept.
  resize(width(), std::max(1, static_cast<int>(std::lround(twips / kTwipsPerPixel))));
}

void ShapeControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  if (opaque_) painter.fillRect(area, ToQtColour(backColour_));
  if (width() <= 1 || height() <= 1) {
    // A shape one pixel thin is a tick or a grid line: only its outline colour shows.
    if (borderVisible_) painter.fillRect(area, ToQtColour(borderColour_));
    return;
  }
  // Only circles are antialiased, so rectangle edges stay sharp on the pixel grid.
  painter.setRenderHint(QPainter::Antialiasing, kind_ == Kind::Circle);
  painter.setPen(borderVisible_ ? QPen(ToQtColour(borderColour_), 1) : QPen(Qt::NoPen));
  painter.setBrush(filled_ ? QBrush(ToQtColour(fillColour_)) : QBrush(Qt::NoBrush));
  // The half-pixel inset puts a 1-pixel pen's stroke inside the widget instead of half outside its
  // right and bottom edges.
  const QRectF inner = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
  if (kind_ == Kind::Circle) {
    painter.drawEllipse(inner);
  } else {
    painter.drawRect(inner);
  }
}

TabRows::TabRows(QTabWidget* tabs, int tabsPerRow, QWidget* parent)
    : QWidget(parent), tabs_(tabs), tabsPerRow_(tabsPerRow) {
  // Repaints whenever the current tab changes, so the selected look follows it.
  connect(tabs_, &QTabWidget::currentChanged, this, qOverload<>(&QWidget::update));
}

// Tabs fill rows left to right. Column edges are column * width / tabsPerRow, so rounding is
// spread out and the last column ends at the full width. Example: width 100, three per row, index
// 4 gives row 1, column 1, left 33, right 66.
QRect TabRows::TabRect(int index) const {
  const int row = index / tabsPerRow_;
  const int column = index % tabsPerRow_;
  const int left = column * width() / tabsPerRow_;
  const int right = (column + 1) * width() / tabsPerRow_;
  return QRect(left, row * kRowHeight, right - left, kRowHeight);
}

void TabRows::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  const int count = tabs_->count();
  for (int i = 0; i < count; ++i) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.rect = TabRect(i);
    option.text = tabs_->tabText(i);
    const int column = i % tabsPerRow_;
    // With one tab per row, column 0 is Beginning because the first test wins.
    option.position = column == 0                 ? QStyleOptionTab::Beginning
                      : column == tabsPerRow_ - 1 ? QStyleOptionTab::End
                                                  : QStyleOptionTab::Middle;
    // The focus frame is never drawn; the selected state is set only on the current tab.
    option.state &= ~QStyle::State_HasFocus;
    if (i == tabs_->currentIndex()) {
      option.state |= QStyle::State_Selected;
    } else {
      option.state &= ~QStyle::State_Selected;
    }
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
}

// A press on a tab's rectangle makes it current; a press elsewhere goes to the base handler.
void TabRows::mousePressEvent(QMouseEvent* event) {
  for (int i = 0; i < tabs_->count(); ++i) {
    if (TabRect(i).contains(event->position().toPoint())) {
      tabs_->setCurrentIndex(i);
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

}  // namespace sn::gui
