// The user's settings of the program kept between runs.
#include "gui/SettingsStore.h"

#include <QCoreApplication>

namespace sn::gui {
namespace {

// Enumerations are stored as their int value.
template <typename Enum>
void WriteEnum(QSettings& store, const QString& key, Enum value) {
  store.setValue(key, static_cast<int>(value));
}

// The value numbered as saved when it lies within first..last, else nothing.
template <typename Enum>
std::optional<Enum> ReadEnum(const QSettings& store, const QString& key, Enum first, Enum last) {
  // A missing key and a stored value that fails the checks both give nothing.
  if (!store.contains(key)) return std::nullopt;
  bool ok = false;
  // The ok flag rejects text that is not a number. The range check assumes the enumeration's
  // values run without gaps from first to last.
  const int number = store.value(key).toInt(&ok);
  if (!ok || number < static_cast<int>(first) || number > static_cast<int>(last)) {
    return std::nullopt;
  }
  return static_cast<Enum>(number);
}

}  // namespace

// The same name serves as both the organisation and the application name.
void NameSettingsStore() {
  QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOwner));
  QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsOwner));
}

// Only the organisation name is checked.
bool SettingsStoreNamed() { return !QCoreApplication::organizationName().isEmpty(); }

// The names are given explicitly, so this store is the same whether or not NameSettingsStore has
// run.
QSettings ProgramSettings() {
  return QSettings(QSettings::UserScope, QString::fromLatin1(kSettingsOwner),
                   QString::fromLatin1(kSettingsOwner));
}

void WriteSetting(QSettings& store, const QString& key, RunOutRule rule) {
  WriteEnum(store, key, rule);
}

void WriteSetting(QSettings& store, const QString& key, StressUnit unit) {
  WriteEnum(store, key, unit);
}

// The accepted range is Column through CyclesLimit.
std::optional<RunOutRule> ReadRunOutRule(const QSettings& store, const QString& key) {
  return ReadEnum(store, key, RunOutRule::Column, RunOutRule::CyclesLimit);
}

std::optional<StressUnit> ReadStressUnit(const QSettings& store, const QString& key) {
  return ReadEnum(store, key, StressUnit::MPa, StressUnit::NPerMm2);
}

}  // namespace sn::gui
