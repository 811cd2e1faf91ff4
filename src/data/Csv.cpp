/*
 * Reads CSV in one pass, with an outer loop for records, a middle one for cells and an inner one
 * for quoted text. One index moves through the text, while line counts the line feeds so that
 * records and errors can name their place.
 */
#include "data/Csv.h"

#include <fmt/format.h>

#include "data/FileIO.h"

namespace Mahjong::DataUtils {

CsvError::CsvError(std::string_view source, int line, const std::string& reason)
    : std::runtime_error(fmt::format("{}: line {}: {}", source, line, reason)), line_(line), reason_(reason) {}

std::vector<CsvRecord> ParseCsv(std::string_view text, std::string_view source) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRecord> records;
  size_t i = 0;
  int line = 1;
  while (i < text.size()) {
    CsvRecord record{line, {}};
    for (bool more = true; more;) {
      std::string cell;
      if (i < text.size() && text[i] == '"') {
        // The line moves on inside a cell with line breaks, so an unclosed quote is reported where
        // it opened.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) throw CsvError(source, opened, "a quoted cell is not closed");
          const char c = text[i++];
          if (c == '"') {
            // A doubled quote stands for one: "a""b" becomes a"b.
            if (i < text.size() && text[i] == '"') {
              cell += '"';
              ++i;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          cell += c;
        }
        const bool ends = i >= text.size() || text[i] == ',' || text[i] == '\n' ||
                          (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] == '\n'));
        if (!ends) throw CsvError(source, line, fmt::format("text after the closing quote of \"{}\"", cell));
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n') cell += text[i++];
        // A carriage return is dropped only as part of the line end; elsewhere it stays in the
        // cell.
        if (!cell.empty() && cell.back() == '\r' && (i >= text.size() || text[i] == '\n')) cell.pop_back();
      }
      // Only a quoted cell can leave a carriage return here, since the unquoted loop reads past
      // it.
      if (i < text.size() && text[i] == '\r') ++i;
      record.cells.push_back(std::move(cell));
      // A comma always promises another cell, so "a," at the end of the text gives "a" and an
      // empty cell.
      more = i < text.size() && text[i] == ',';
      if (more) ++i;
    }
    if (i < text.size() && text[i] == '\n') {
      ++i;
      ++line;
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<CsvRecord> ReadCsvFile(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = LoadFile(path);
  return ParseCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path.string());
}

}  // namespace Mahjong::DataUtils
