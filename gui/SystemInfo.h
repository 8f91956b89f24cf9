// The system-information button of the version dialog: where the system-information tool is
// registered, and starting it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sn::gui {

// The operating-system services the button needs. This system has no registry; the window tests
// give values.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // The raw data of a string value under the local-machine root, as the system reports it
  // (possibly with a trailing NUL), or nothing when the key or the value is missing.
  virtual std::optional<std::string> QueryLocalMachineValue(std::string_view key,
                                                            std::string_view name) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // Starts the program without a shell and without arguments; false when it cannot be started.
  virtual bool StartProgram(const std::string& program) = 0;
};

// Registry values never exist here; files are looked up and programs started through Qt.
class HostSystemServices final : public SystemServices {
 public:
  std::optional<std::string> QueryLocalMachineValue(std::string_view key,
                                                    std::string_view name) override;
  bool FileExists(const std::string& path) override;
  bool StartProgram(const std::string& program) override;
};

// A string value as the version dialog reads it: at most 1024 characters of the reported data,
// less a trailing NUL; nothing when the key or the value is missing.
std::optional<std::string> ReadLocalMachineString(SystemServices& system,
                                                  std::string_view key,
                                                  std::string_view name);

// Starts the system-information tool: the program named by MSINFO's PATH value, or else the
// MSINFO32.EXE in the folder of the shared-tools location. False when neither is found or the
// start fails; the caller then shows that system information is not available.
bool StartSystemInfo(SystemServices& system);

}  // namespace sn::gui
