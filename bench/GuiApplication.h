// The one Qt application of the benchmarks, on the offscreen platform: the QImage canvas needs
// the fonts of a GUI application, the window benchmarks a widgets application.
#pragma once

#include <QtGlobal>

#ifdef SN_BENCH_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif

namespace sn::bench {

inline void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "sn_bench";
  static char* argv[] = {name, nullptr};
#ifdef SN_BENCH_WIDGETS
  static QApplication application(argc, argv);
#else
  static QGuiApplication application(argc, argv);
#endif
}

}  // namespace sn::bench
