// The workbook reader of the importer: libzip opens the archive, QXmlStreamReader reads the
// workbook, its relationships, the shared strings and one sheet.
#include "importer/Workbook_qt.h"

#include <zip.h>

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "importer/DelimitedText.h"

namespace sn {
namespace {

const std::string kDamaged = "ブックが壊れているため読み込めません。";

// A part of the archive as a stream for QXmlStreamReader, so that no part lies in memory
// whole: it unpacks as the reader asks and counts the unpacked bytes against the archive's
// limit, so that a part whose header understates its size cannot unpack beyond it either.
// libzip checks the part's checksum when it is read to its end (Finish).
class PartDevice final : public QIODevice {
 public:
  PartDevice(zip_file_t* part, std::uint64_t& unpacked, std::uint64_t limit)
      : part_(part), unpacked_(unpacked), limit_(limit) {
    open(QIODevice::ReadOnly);
  }
  ~PartDevice() override { zip_fclose(part_); }
  PartDevice(const PartDevice&) = delete;
  PartDevice& operator=(const PartDevice&) = delete;

  bool isSequential() const override { return true; }

  // Reads what the XML reader left, so that the checksum is checked; false if the part is
  // damaged or over the limit.
  bool Finish() {
    char buffer[1 << 14];
    while (!damaged_ && !tooLarge_ && read(buffer, sizeof buffer) > 0) {
    }
    return !damaged_ && !tooLarge_;
  }
  bool Damaged() const { return damaged_; }
  bool TooLarge() const { return tooLarge_; }

 protected:
  qint64 readData(char* data, qint64 size) override {
    if (damaged_ || tooLarge_) return -1;
    const zip_int64_t got = zip_fread(part_, data, static_cast<zip_uint64_t>(size));
    if (got < 0) {
      damaged_ = true;
      return -1;
    }
    unpacked_ += static_cast<std::uint64_t>(got);
    if (unpacked_ > limit_) {
      tooLarge_ = true;
      return -1;
    }
    return got;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  zip_file_t* part_;
  std::uint64_t& unpacked_;
  std::uint64_t limit_;
  bool damaged_{false};
  bool tooLarge_{false};
};

// The archive, opened from the file's bytes in memory, with a running count of unpacked bytes.
class Archive {
 public:
  Archive(const std::string& bytes, std::uint64_t limit) : bytes_(bytes), limit_(limit) {}
  ~Archive() {
    if (zip_ != nullptr) zip_discard(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Opens the archive, checking its directory, and checks the sizes it declares.
  bool Open(std::string& error) {
    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &failure);
    if (source != nullptr) {
      zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &failure);
      if (zip_ == nullptr) zip_source_free(source);  // the archive did not take it
    }
    zip_error_fini(&failure);
    if (zip_ == nullptr) {
      error = kDamaged;
      return false;
    }
    const zip_int64_t entries = zip_get_num_entries(zip_, 0);
    std::uint64_t declared = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
      zip_stat_t stat;
      if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
          (stat.valid & ZIP_STAT_SIZE) == 0) {
        error = kDamaged;
        return false;
      }
      declared += stat.size;
      if (stat.size > limit_ || declared > limit_) {
        error = TooLarge();
        return false;
      }
    }
    return true;
  }

  std::string TooLarge() const {
    return "ブックを展開すると " + std::to_string(limit_ >> 20) +
           " MB を超えるため読み込めません。";
  }

  bool Has(const char* name) { return zip_name_locate(zip_, name, ZIP_FL_NOCASE) >= 0; }

  // The part name as a stream; null with error set if the archive has no such part.
  std::unique_ptr<PartDevice> OpenPart(const QString& name, std::string& error) {
    const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_file_t* part =
        index < 0 ? nullptr : zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (part == nullptr) {
      error = kDamaged;
      return nullptr;
    }
    return std::make_unique<PartDevice>(part, unpacked_, limit_);
  }

  // Reads the part name with parse, which takes an XML reader on the part and returns false
  // with error set when the content is not acceptable. A part that is damaged, over the limit
  // or not well-formed XML sets error to say so.
  bool Parse(const QString& name,
             std::string& error,
             const std::function<bool(QXmlStreamReader&, std::string&)>& parse) {
    const std::unique_ptr<PartDevice> part = OpenPart(name, error);
    if (part == nullptr) return false;
    QXmlStreamReader reader(part.get());
    std::string refusal;
    const bool accepted = parse(reader, refusal) && !reader.hasError();
    if (accepted && part->Finish()) return true;
    if (part->TooLarge()) {
      error = TooLarge();
    } else if (part->Damaged() || reader.hasError() || refusal.empty()) {
      error = kDamaged;
    } else {
      error = refusal;
    }
    return false;
  }

 private:
  const std::string& bytes_;  // outlives the archive, which reads from it
  std::uint64_t limit_;
  zip_t* zip_{nullptr};
  std::uint64_t unpacked_{0};
};

struct SheetEntry {
  QString name;
  QString relationId;
};

bool ParseWorkbook(QXmlStreamReader& reader, std::vector<SheetEntry>& sheets) {
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"sheet") {
      const QXmlStreamAttributes a = reader.attributes();
      QString id;
      for (const QXmlStreamAttribute& attribute : a) {
        if (attribute.name() == u"id") id = attribute.value().toString();
      }
      sheets.push_back({a.value(QLatin1String("name")).toString(), id});
    }
  }
  return !reader.hasError();
}

bool ParseRelations(QXmlStreamReader& reader, QHash<QString, QString>& targets) {
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"Relationship") {
      const QXmlStreamAttributes a = reader.attributes();
      targets.insert(a.value(QLatin1String("Id")).toString(),
                     a.value(QLatin1String("Target")).toString());
    }
  }
  return !reader.hasError();
}

// The text of a string item (<si> or <is>): its <t> elements, rich-text runs included, but not
// the phonetic readings (<rPh>) that Japanese workbooks add.
QString ReadStringItem(QXmlStreamReader& reader) {
  QString text;
  const QString endName = reader.name().toString();
  int phonetic = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      if (reader.name() == u"rPh") ++phonetic;
      if (reader.name() == u"t" && phonetic == 0) text += reader.readElementText();
    } else if (reader.isEndElement()) {
      if (reader.name() == u"rPh") --phonetic;
      if (reader.name() == endName) break;
    }
  }
  return text;
}

// What the texts of the workbook have cost so far, against the limits.
class TextBudget {
 public:
  explicit TextBudget(const WorkbookLimits& limits) : limits_(limits) {}
  // Counts text; false with error set once the texts exceed the limit.
  bool Take(const std::string& text, std::string& error) {
    bytes_ += text.size();
    if (bytes_ <= limits_.textBytes) return true;
    error = "ブックの文字列が合わせて " + std::to_string(limits_.textBytes >> 20) +
            " MB を超えるため読み込めません。";
    return false;
  }

 private:
  const WorkbookLimits& limits_;
  std::uint64_t bytes_{0};
};

bool ParseSharedStrings(QXmlStreamReader& reader,
                        const WorkbookLimits& limits,
                        TextBudget& budget,
                        std::vector<std::string>& strings,
                        std::string& error) {
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"si") {
      if (static_cast<std::int64_t>(strings.size()) >= limits.sharedStrings) {
        error = "ブックの共有文字列が " + std::to_string(limits.sharedStrings) +
                " 個を超えるため読み込めません。";
        return false;
      }
      strings.push_back(ReadStringItem(reader).toStdString());
      if (!budget.Take(strings.back(), error)) return false;
    }
  }
  return !reader.hasError();
}

// The 0-based column of a cell reference such as "AB12"; -1 if it has no letters.
int ColumnOf(QStringView reference) {
  int column = 0;
  int letters = 0;
  for (const QChar c : reference) {
    const char16_t u = c.unicode();
    if (u < u'A' || u > u'Z') break;
    if (++letters > 3) return -1;
    column = column * 26 + (u - u'A' + 1);
  }
  return letters == 0 ? -1 : column - 1;
}

bool ParseSheet(QXmlStreamReader& reader,
                const std::vector<std::string>& shared,
                const WorkbookLimits& limits,
                TextBudget& budget,
                ImportTable& table,
                std::string& error) {
  std::int64_t lastRow = 0;
  std::int64_t cells = 0;  // the widths of the rows stored so far
  std::vector<std::string>* row = nullptr;
  int nextColumn = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    if (reader.name() == u"row") {
      if (static_cast<std::int64_t>(table.rows.size()) >= limits.rows) {
        error = "シートの行数が " + std::to_string(limits.rows) + " を超えるため読み込めません。";
        return false;
      }
      const QStringView number = reader.attributes().value(QLatin1String("r"));
      bool ok = false;
      const std::int64_t r = number.toLongLong(&ok);
      if ((ok && r > kSheetRowLimit) || (!(ok && r > lastRow) && lastRow >= kSheetRowLimit)) {
        error = "行番号" + QuoteCell(number.toString().toStdString()) + "がシートの最終行 " +
                std::to_string(kSheetRowLimit) + " を超えるため読み込めません。";
        return false;
      }
      lastRow = ok && r > lastRow ? r : lastRow + 1;
      table.rows.emplace_back();
      table.rowNumbers.push_back(lastRow);
      row = &table.rows.back();
      nextColumn = 0;
    } else if (reader.name() == u"c" && row != nullptr) {
      const QXmlStreamAttributes a = reader.attributes();
      int column = ColumnOf(a.value(QLatin1String("r")));
      if (column < 0) column = nextColumn;
      // Excel has 16,384 columns; a reference beyond them is damage, not data.
      if (column >= 16384) {
        error = kDamaged;
        return false;
      }
      nextColumn = column + 1;
      const QString type = a.value(QLatin1String("t")).toString();
      QString value;
      bool hasValue = false;
      while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == u"c") break;
        if (!reader.isStartElement()) continue;
        if (reader.name() == u"v") {
          value = reader.readElementText();
          hasValue = true;
        } else if (reader.name() == u"is") {
          value = ReadStringItem(reader);
          hasValue = true;
        }
      }
      if (!hasValue) continue;
      std::string cell;
      if (type == u"s") {
        bool ok = false;
        const qlonglong index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || static_cast<std::size_t>(index) >= shared.size()) {
          error = kDamaged;
          return false;
        }
        cell = shared[static_cast<std::size_t>(index)];
      } else {
        cell = value.toStdString();
      }
      if (!budget.Take(cell, error)) return false;
      if (row->size() <= static_cast<std::size_t>(column)) {
        cells += column + 1 - static_cast<std::int64_t>(row->size());
        if (cells > limits.cells) {
          error = "シートのセルが " + std::to_string(limits.cells) +
                  " 個を超えるため読み込めません (空のセルも、行の最後のセルまで数えます)。";
          return false;
        }
        row->resize(static_cast<std::size_t>(column) + 1);
      }
      (*row)[static_cast<std::size_t>(column)] = std::move(cell);
    }
  }
  if (reader.hasError()) {
    error = kDamaged;
    return false;
  }
  return true;
}

// "worksheets/sheet1.xml" relative to xl/, or "/xl/worksheets/sheet1.xml" from the root.
QString PartPath(const QString& target) {
  if (target.startsWith(u'/')) return target.mid(1);
  QStringList parts = QStringList{"xl"} + target.split(u'/');
  QStringList clean;
  for (const QString& p : parts) {
    if (p == u"..") {
      if (!clean.isEmpty()) clean.removeLast();
    } else if (!p.isEmpty() && p != u".") {
      clean.push_back(p);
    }
  }
  return clean.join(u'/');
}

bool ReadTable(const std::string& bytes,
               ImportSettings& settings,
               ImportTable& table,
               std::string& error,
               std::vector<std::string>* sheetNames,
               const WorkbookLimits& limits) {
  Archive archive(bytes, limits.bytes);
  if (!archive.Open(error)) return false;
  std::vector<SheetEntry> sheets;
  QHash<QString, QString> targets;
  if (!archive.Parse(
          "xl/workbook.xml", error,
          [&sheets](QXmlStreamReader& r, std::string&) { return ParseWorkbook(r, sheets); }) ||
      !archive.Parse(
          "xl/_rels/workbook.xml.rels", error,
          [&targets](QXmlStreamReader& r, std::string&) { return ParseRelations(r, targets); })) {
    return false;
  }
  if (sheets.empty()) {
    error = kDamaged;
    return false;
  }
  if (sheetNames != nullptr) {
    sheetNames->clear();
    for (const SheetEntry& s : sheets) sheetNames->push_back(s.name.toStdString());
  }
  const QString wanted = QString::fromStdString(settings.sheet);
  auto sheet = sheets.begin();
  if (!wanted.isEmpty()) {
    sheet = std::find_if(sheets.begin(), sheets.end(),
                         [&wanted](const SheetEntry& s) { return s.name == wanted; });
    if (sheet == sheets.end()) {
      sheet = std::find_if(sheets.begin(), sheets.end(), [&wanted](const SheetEntry& s) {
        return s.name.compare(wanted, Qt::CaseInsensitive) == 0;
      });
    }
    if (sheet == sheets.end()) {
      QStringList names;
      for (const SheetEntry& s : sheets) names.push_back(s.name);
      error = "シート" + QuoteCell(settings.sheet) +
              "がありません。シート: " + names.join(u", ").toStdString();
      return false;
    }
  }
  settings.sheet = sheet->name.toStdString();
  std::vector<std::string> shared;
  TextBudget budget(limits);
  if (archive.Has("xl/sharedStrings.xml") &&
      !archive.Parse("xl/sharedStrings.xml", error, [&](QXmlStreamReader& r, std::string& refusal) {
        return ParseSharedStrings(r, limits, budget, shared, refusal);
      })) {
    return false;
  }
  const auto target = targets.constFind(sheet->relationId);
  if (target == targets.constEnd()) {
    error = kDamaged;
    return false;
  }
  return archive.Parse(PartPath(*target), error, [&](QXmlStreamReader& r, std::string& refusal) {
    return ParseSheet(r, shared, limits, budget, table, refusal);
  });
}

}  // namespace

bool ReadWorkbook(const std::string& path,
                  ImportSettings& settings,
                  bool detect,
                  ImportTable& table,
                  std::string& error,
                  std::vector<std::string>* sheetNames,
                  const WorkbookLimits& limits,
                  InputDigest* digest) {
  table = ImportTable{};
  // One read of the file into memory, hashed as it comes; the archive is opened from there.
  std::string bytes;
  if (!ReadWholeFile(
          path, limits.bytes,
          "ブックが大きすぎます (" + std::to_string(limits.bytes >> 20) + " MB まで)。\n\r" + path,
          bytes, error, digest)) {
    return false;
  }
  if (!ReadTable(bytes, settings, table, error, sheetNames, limits)) {
    table = ImportTable{};
    error += "\n\r" + path;
    return false;
  }
  if (detect) {
    settings.delimiter = Delimiter::Comma;  // cells hold numbers with points only
    DetectTableSettings(table, settings);
  }
  return true;
}

bool IsWorkbookPath(const std::string& path) {
  return QString::fromStdString(path).endsWith(u".xlsx", Qt::CaseInsensitive);
}

bool ReadImportFile(const std::string& path,
                    ImportSettings& settings,
                    bool detect,
                    ImportTable& table,
                    std::string& error,
                    std::vector<std::string>* sheetNames,
                    InputDigest* digest) {
  if (IsWorkbookPath(path)) {
    return ReadWorkbook(path, settings, detect, table, error, sheetNames, {}, digest);
  }
  if (sheetNames != nullptr) sheetNames->clear();
  return ReadDelimitedFile(path, settings, detect, table, error, digest);
}

}  // namespace sn
