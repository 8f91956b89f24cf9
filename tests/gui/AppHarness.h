// The windows under test with scripted stand-ins for message boxes, file and colour dialogs and
// the system-information services: each records what it was asked and answers from a script.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gui/Application.h"
#include "gui/WindowFont.h"

namespace sn::test {
using namespace sn::gui;  // the windows under test

struct ShownMessage {
  QString caption;
  QString text;
  MessageIcon icon;
  MessageButtons buttons;
};

// Records every message and answers from answers, OK once they run out.
class ScriptedMessages final : public MessagePort {
 public:
  MessageAnswer Show(QWidget*,
                     const QString& caption,
                     const QString& text,
                     MessageIcon icon,
                     MessageButtons buttons) override {
    shown.push_back({caption, text, icon, buttons});
    if (answers.empty()) return MessageAnswer::Ok;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& message : shown) texts << message.text;
    return texts;
  }

  std::vector<ShownMessage> shown;
  std::deque<MessageAnswer> answers;
};

// Records every request and answers from the queues; an empty queue cancels.
class ScriptedDialogs final : public DialogPort {
 public:
  enum class Kind { Open, Save, Colour };
  struct Asked {
    Kind kind;
    FileRequest request;
    Colour initialColour{0};
  };

  std::optional<QString> AskOpenFile(QWidget*, const FileRequest& request) override {
    asked.push_back({Kind::Open, request});
    return NextFile();
  }
  std::optional<QString> AskSaveFile(QWidget*, const FileRequest& request) override {
    asked.push_back({Kind::Save, request});
    return NextFile();
  }
  std::optional<Colour> AskColour(QWidget*, Colour initial) override {
    asked.push_back({Kind::Colour, {}, initial});
    if (colours.empty()) return std::nullopt;
    const auto colour = colours.front();
    colours.pop_front();
    return colour;
  }

  std::vector<Asked> asked;
  std::deque<std::optional<QString>> files;
  std::deque<std::optional<Colour>> colours;

 private:
  std::optional<QString> NextFile() {
    if (files.empty()) return std::nullopt;
    const auto file = files.front();
    files.pop_front();
    return file;
  }
};

// Registry values and files as the test gives them; records the programs started.
class ScriptedSystem final : public SystemServices {
 public:
  std::optional<std::string> QueryLocalMachineValue(std::string_view key,
                                                    std::string_view name) override {
    const auto found = values.find({std::string(key), std::string(name)});
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  bool StartProgram(const std::string& program) override {
    started.push_back(program);
    return startSucceeds;
  }

  std::map<std::pair<std::string, std::string>, std::string> values;
  std::set<std::string> files;
  std::vector<std::string> started;
  bool startSucceeds{true};
};

// A control of a window found by its name (its objectName), as the window names it.
template <typename T = QAbstractButton>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

inline QString DataFile(const char* name) {
  return QStringLiteral(SN_TEST_DATA_DIR "/gui/") + QString::fromLatin1(name);
}

// One program of windows, started as at program start, with the scripted services.
class Harness {
 public:
  explicit Harness(const QString& helpFile = QString(),
                   const std::optional<std::string>& dataFile = std::nullopt) {
    app = std::make_unique<Application>(
        AppServices{messages, dialogs, system, helpFile, [this] { ++quitCount; }});
    app->Start(dataFile);
  }
  ~Harness() {
    app.reset();
    // Windows unloaded by their close box are deleted when the event loop next runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  SettingsWindow& main() { return *app->frmMain(); }
  // A control of the settings window by its name.
  template <typename T = QAbstractButton>
  T* Main(const char* name) {
    return Control<T>(main(), name);
  }
  ResultWindow& draw() { return app->LoadResultWindow(); }
  // A control or menu item of the result window by its name.
  template <typename T>
  T* Draw(const char* name) {
    return Control<T>(draw(), name);
  }
  Session& session() { return app->session(); }

  // Opens a data file through the Open button and its (scripted) dialog.
  void Open(const QString& path) {
    dialogs.files.push_back(path);
    Main("cmdOpen_Main")->click();
  }

  ScriptedMessages messages;
  ScriptedDialogs dialogs;
  ScriptedSystem system;
  int quitCount{0};
  std::unique_ptr<Application> app;
};

// Runs act on the modal dialog that opens next, once its event loop shows it.
inline void OnNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) qFatal("no modal dialog is open");
    act(modal);
  });
}

// The windows' font, as the program sets it at start.
inline void UseWindowFont() { QApplication::setFont(WindowFont()); }

}  // namespace sn::test
