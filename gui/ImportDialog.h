// The import dialog: reads a CSV, TSV or workbook with detected settings that the user can
// change, previews the specimens as those settings read them, and lists the rows in error.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Session.h"
#include "core/InputFile.h"
#include "core/UserInterface.h"
#include "importer/ImportSettings.h"
#include "importer/ImportTable.h"

namespace sn::gui {

// Rows the preview shows.
inline constexpr int kPreviewRows = 50;

class ImportDialog final : public QDialog {
  Q_OBJECT

 public:
  // Reads the file at path with detected settings, or with the mapping remembered for its
  // header row. Readable() tells whether that worked; ReadError() says why not.
  ImportDialog(const std::string& path, QWidget* parent);

  bool Readable() const { return readable_; }
  const std::string& ReadError() const { return error_; }
  const ImportSettings& Settings() const { return settings_; }
  const ImportResult& Result() const { return result_; }
  const std::vector<std::string>& Header() const { return header_; }
  // The size and SHA-256 of the bytes of the last read that worked: what Result() was made of.
  const InputDigest& Digest() const { return digest_; }

  // Controls (also their objectName).
  QComboBox* cboEncoding;
  QComboBox* cboDelimiter;
  QCheckBox* chkDecimalComma;
  QComboBox* cboSheet;
  QCheckBox* chkHeaderRow;
  QComboBox* cboStress;
  QComboBox* cboCycles;
  QRadioButton* optRunOutColumn;
  QComboBox* cboRunOut;
  QRadioButton* optAllBroken;
  QRadioButton* optRunOutCycles;
  QLineEdit* txtRunOutCycles;
  QLineEdit* txtRunOutWords;
  QLineEdit* txtBrokenWords;
  QComboBox* cboUnit;
  QComboBox* cboStressKind;
  QTableWidget* grdPreview;
  QLabel* lblCounts;
  QListWidget* lstErrors;
  QCheckBox* chkSkipErrors;
  QDialogButtonBox* buttons;

 private:
  void Build();
  void ReadFile(bool detect);  // the text layout or the sheet changed: read again
  void Remap();                // the mapping changed: read the rows again
  void ShowSettings();         // settings_ into the controls
  void TakeControls();         // the controls into settings_
  void ShowResult();
  void FillColumnLists();

  std::string path_;
  bool workbook_{false};
  bool readable_{false};
  bool updating_{false};
  std::string error_;
  ImportSettings settings_;
  ImportTable table_;
  std::vector<std::string> header_;
  std::vector<std::string> sheets_;
  ImportResult result_;
  InputDigest digest_;
};

// Whether the Open command takes path to the import dialog: .csv, .tsv and .xlsx files.
bool IsImportPath(const std::string& path);

// The import from the settings window: the dialog, and on OK the specimens into the records as
// a load of path. Cancel, an unreadable file or a failed load leaves the records as they were;
// true when specimens were added. On success the mapping is remembered for the header row, and
// digest, when given, is set to the size and SHA-256 of the bytes the specimens came from.
bool ImportWithDialog(QWidget* owner,
                      Session& session,
                      const std::string& path,
                      std::string_view knownLimitText,
                      UserInterface& ui,
                      InputDigest* digest = nullptr);

// The mapping remembered for a header row (QSettings); false if none. Only the columns, the
// run-out rule and words, the unit, the range and the skipping are taken.
bool RecallMapping(const std::vector<std::string>& header, ImportSettings& settings);
void RememberMapping(const std::vector<std::string>& header, const ImportSettings& settings);

}  // namespace sn::gui
