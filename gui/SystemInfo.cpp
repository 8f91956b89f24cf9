// Finding and starting the system-information tool.
#include "gui/SystemInfo.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace sn::gui {
namespace {

// Tried first: this value is expected to hold the tool's full program path, which StartSystemInfo
// starts as read, without checking that the file exists.
constexpr std::string_view kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::string_view kMsInfoValue = "PATH";
// The fallback: this value holds a folder, to which StartSystemInfo appends the program's name and
// then checks that the file exists.
constexpr std::string_view kSharedToolsKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::string_view kSharedToolsValue = "MSINFO";
constexpr std::size_t kValueBufferChars = 1024;

}  // namespace

// Always nothing, so with HostSystemServices both lookups in StartSystemInfo fail, it returns
// false, and the version dialog shows its not-available message.
std::optional<std::string> HostSystemServices::QueryLocalMachineValue(std::string_view,
                                                                      std::string_view) {
  return std::nullopt;
}

bool HostSystemServices::FileExists(const std::string& path) {
  return QFileInfo::exists(QString::fromStdString(path));
}

bool HostSystemServices::StartProgram(const std::string& program) {
  // An empty name is refused here rather than handed to QProcess.
  if (program.empty()) return false;
  return QProcess::startDetached(QString::fromStdString(program), {});
}

std::optional<std::string> ReadLocalMachineString(SystemServices& system,
                                                  std::string_view key,
                                                  std::string_view name) {
  std::optional<std::string> data = system.QueryLocalMachineValue(key, name);
  if (!data) return std::nullopt;
  // Truncation comes first, so only a NUL inside the kept part is removed: 1030 characters ending
  // in NUL become 1024, and the NUL is gone unless character 1024 is one; at most one NUL is
  // dropped.
  if (data->size() > kValueBufferChars) data->resize(kValueBufferChars);
  if (!data->empty() && data->back() == '\0') data->pop_back();
  return data;
}

bool StartSystemInfo(SystemServices& system) {
  // When this value exists, its outcome is final: a failed start returns false without trying the
  // shared-tools folder.
  if (const auto program = ReadLocalMachineString(system, kMsInfoKey, kMsInfoValue)) {
    return system.StartProgram(*program);
  }
  if (const auto folder = ReadLocalMachineString(system, kSharedToolsKey, kSharedToolsValue)) {
    // The folder is joined as read with one backslash, so a folder value that already ends in a
    // backslash yields a doubled separator.
    const std::string program = *folder + "\\MSINFO32.EXE";
    if (system.FileExists(program)) return system.StartProgram(program);
  }
  return false;
}

}  // namespace sn::gui
