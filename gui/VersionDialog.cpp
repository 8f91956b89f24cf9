// The version dialog frmAbout.
#include "gui/VersionDialog.h"

#include "gui/Controls.h"
#include "gui/ProgramIcon.h"
#include "gui/WindowFont.h"

namespace sn::gui {
namespace {

constexpr int kClientWidth = 376;   // 5730 twips less the dialog border
constexpr int kClientHeight = 210;  // 3555 twips less the border and the caption

// A rule is a borderless 1-pixel-high frame painted in colour through its palette's Window role;
// autoFillBackground is what makes that colour show. It spans the client width less 6 pixels on
// each side, 376 - 12 = 364.
QFrame* NewRule(QWidget* parent, const char* name, const QColor& colour, int top) {
  auto* rule = new QFrame(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setFrameShape(QFrame::NoFrame);
  rule->setAutoFillBackground(true);
  QPalette palette = rule->palette();
  palette.setColor(QPalette::Window, colour);
  rule->setPalette(palette);
  Place(rule, 6, top, kClientWidth - 12, 1);
  return rule;
}

}  // namespace

// The build's version macros fill the placeholders in order; for example, 2, 1 and 0 give the
// prefix followed by "2.1.0".
QString VersionText() {
  return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3")
      .arg(SN_VERSION_MAJOR)
      .arg(SN_VERSION_MINOR)
      .arg(SN_VERSION_PATCH);
}

// CustomizeWindowHint keeps only the title bar, system menu and close button named here. The
// dialog keeps references to messages and system, so both must outlive it.
VersionDialog::VersionDialog(QWidget* owner, MessagePort& messages, SystemServices& system)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages),
      system_(system) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(kApplicationTitle + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
  setFont(WindowFont());
  // The fixed size together with the fixed-size hint stops the user from resizing the dialog.
  setFixedSize(kClientWidth, kClientHeight);

  picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  picIcon->setPixmap(ProgramIcon().pixmap(32, 32));
  Place(picIcon, 16, 16, 36, 36);

  lblVersion = new QLabel(VersionText(), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  Place(lblVersion, 70, 26, 259, 16);

  // A grey rule at 118 directly above a white one at 119 draws an etched separator line.
  Line1 = NewRule(this, "Line1", QColor(0x80, 0x80, 0x80), 118);
  Line2 = NewRule(this, "Line2", Qt::white, 119);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  Place(cmdOK, 283, 140, 84, 25);
  cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  // With autoDefault off, Enter still presses OK even while this button has the focus.
  cmdSysInfo->setAutoDefault(false);
  Place(cmdSysInfo, 283, 174, 84, 25);

  // Enter presses the default button; Esc rejects the dialog, which unloads it as OK does.
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &VersionDialog::cmdSysInfo_Click);
}

void VersionDialog::cmdSysInfo_Click() {
  // On success nothing is shown. On failure a message with no icon and a single OK button appears,
  // captioned with the program title.
  if (StartSystemInfo(system_)) return;
  messages_.Show(this, kApplicationTitle, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"),
                 MessageIcon::None, MessageButtons::Ok);
}

}  // namespace sn::gui
