// The user's settings of the program kept between runs (QSettings): the store's owner name in
// one place, and one typed read and write for each choice saved as an enumeration.
#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "importer/ImportSettings.h"

namespace sn::gui {

// The organisation and application name the program's settings are kept under.
inline constexpr char kSettingsOwner[] = "sncurve";

// Names the settings store of the program (organisation and application name) at its start.
void NameSettingsStore();

// Whether the program has named its settings store: only then are recent files and import
// mappings kept, so that a test or a tool that links the windows without naming one leaves the
// user's settings alone.
bool SettingsStoreNamed();

// The program's store under its owner name, named or not (the remembered folders use it).
QSettings ProgramSettings();

// The saved enumerations: written as their number, read back only when the number is one of
// the enumeration's values; nothing when the key is missing or holds anything else.
void WriteSetting(QSettings& store, const QString& key, RunOutRule rule);
void WriteSetting(QSettings& store, const QString& key, StressUnit unit);
std::optional<RunOutRule> ReadRunOutRule(const QSettings& store, const QString& key);
std::optional<StressUnit> ReadStressUnit(const QSettings& store, const QString& key);

}  // namespace sn::gui
