// The workbook reader of the importer: libzip opens the archive, QXmlStreamReader reads the
// workbook, its relationships, the shared strings and one sheet.
#include "importer/Workbook_qt.h"

#include <zip.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <string>

#include "importer/DelimitedText.h"

namespace sn {
namespace {

const std::string kDamaged = "ブックが壊れているため読み込めません。";

// The archive with a running count of unpacked bytes, so that a part whose header understates
// its size cannot unpack beyond the limit either. libzip checks each part's checksum as it
// reads the part to its end.
class Archive {
 public:
  Archive(const std::string& path, std::uint64_t limit) : path_(path), limit_(limit) {}
  ~Archive() {
    if (zip_ != nullptr) zip_discard(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Opens the archive, checking its directory, and checks the sizes it declares.
  bool Open(std::string& error) {
    int code = 0;
    zip_ = zip_open(path_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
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

  // The part name, unpacked and checked against its checksum.
  bool Read(const QString& name, QByteArray& bytes, std::string& error) {
    const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_file_t* part =
        index < 0 ? nullptr : zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (part == nullptr) {
      error = kDamaged;
      return false;
    }
    bytes.clear();
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
      const zip_int64_t got = zip_fread(part, buffer, sizeof buffer);
      if (got < 0) {
        error = kDamaged;
        ok = false;
        break;
      }
      if (got == 0) break;
      unpacked_ += static_cast<std::uint64_t>(got);
      if (unpacked_ > limit_) {
        error = TooLarge();
        ok = false;
        break;
      }
      bytes.append(buffer, static_cast<qsizetype>(got));
    }
    zip_fclose(part);
    return ok;
  }

 private:
  std::string path_;
  std::uint64_t limit_;
  zip_t* zip_{nullptr};
  std::uint64_t unpacked_{0};
};

struct SheetEntry {
  QString name;
  QString relationId;
};

bool ParseWorkbook(const QByteArray& xml, std::vector<SheetEntry>& sheets) {
  QXmlStreamReader reader(xml);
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

bool ParseRelations(const QByteArray& xml, QHash<QString, QString>& targets) {
  QXmlStreamReader reader(xml);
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

bool ParseSharedStrings(const QByteArray& xml, std::vector<std::string>& strings) {
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"si") {
      strings.push_back(ReadStringItem(reader).toStdString());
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

bool ParseSheet(const QByteArray& xml,
                const std::vector<std::string>& shared,
                std::int64_t maxRows,
                ImportTable& table,
                std::string& error) {
  QXmlStreamReader reader(xml);
  std::int64_t lastRow = 0;
  std::vector<std::string>* row = nullptr;
  int nextColumn = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    if (reader.name() == u"row") {
      if (static_cast<std::int64_t>(table.rows.size()) >= maxRows) {
        error = "シートの行数が " + std::to_string(maxRows) + " を超えるため読み込めません。";
        return false;
      }
      bool ok = false;
      const std::int64_t r = reader.attributes().value(QLatin1String("r")).toLongLong(&ok);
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
      if (row->size() <= static_cast<std::size_t>(column)) {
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

bool ReadTable(const std::string& path,
               ImportSettings& settings,
               ImportTable& table,
               std::string& error,
               std::vector<std::string>* sheetNames,
               const WorkbookLimits& limits) {
  Archive archive(path, limits.bytes);
  if (!archive.Open(error)) return false;
  QByteArray bytes;
  std::vector<SheetEntry> sheets;
  QHash<QString, QString> targets;
  if (!archive.Read("xl/workbook.xml", bytes, error) || !ParseWorkbook(bytes, sheets) ||
      !archive.Read("xl/_rels/workbook.xml.rels", bytes, error) ||
      !ParseRelations(bytes, targets) || sheets.empty()) {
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
  if (archive.Has("xl/sharedStrings.xml") &&
      (!archive.Read("xl/sharedStrings.xml", bytes, error) || !ParseSharedStrings(bytes, shared))) {
    error = kDamaged;
    return false;
  }
  const auto target = targets.constFind(sheet->relationId);
  if (target == targets.constEnd() || !archive.Read(PartPath(*target), bytes, error)) {
    if (error.empty()) error = kDamaged;
    return false;
  }
  return ParseSheet(bytes, shared, limits.rows, table, error);
}

}  // namespace

bool ReadWorkbook(const std::string& path,
                  ImportSettings& settings,
                  bool detect,
                  ImportTable& table,
                  std::string& error,
                  std::vector<std::string>* sheetNames,
                  const WorkbookLimits& limits) {
  table = ImportTable{};
  if (!ReadTable(path, settings, table, error, sheetNames, limits)) {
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
                    std::vector<std::string>* sheetNames) {
  if (IsWorkbookPath(path)) return ReadWorkbook(path, settings, detect, table, error, sheetNames);
  if (sheetNames != nullptr) sheetNames->clear();
  return ReadDelimitedFile(path, settings, detect, table, error);
}

}  // namespace sn
