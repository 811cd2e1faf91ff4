#pragma once
// The one reader of the project's tables (the specification sheet, the rank table, the star
// tables, the texts): CSV as a spreadsheet exports it (RFC 4180). Cells are separated by commas;
// a cell in double quotes may hold commas, line breaks and quotes written twice (""). Records end
// at LF or CRLF; a UTF-8 byte order mark before the first record is dropped.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Mahjong::DataUtils {

// A table that is not CSV. what() is "<source>: line <n>: <reason>", one line.
class CsvError : public std::runtime_error {
 public:
  CsvError(std::string_view source, int line, const std::string& reason);
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

struct CsvRecord {
  int line = 0;  // the text line (from 1) the record starts on
  std::vector<std::string> cells;
};

// Every record of text, an empty line as one empty cell; text ending in a line break has no
// record after it. Throws CsvError naming source for a quoted cell that is never closed or that
// is followed by anything but a comma or the end of the record.
std::vector<CsvRecord> ParseCsv(std::string_view text, std::string_view source);

// The file's records; throws FileError (data/FileIO.h) saying why the file cannot be read
// ("No such file or directory"), CsvError when it is not CSV.
std::vector<CsvRecord> ReadCsvFile(const std::filesystem::path& path);

}  // namespace Mahjong::DataUtils
