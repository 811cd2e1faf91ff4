/*
 * Runs short texts through ParseCsv and compares the cells, the starting line of each record and
 * the messages of refused input. One further case reads a file that does not exist and expects the
 * system's own reason in the error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Csv.h"
#include "data/FileIO.h"

namespace {

using namespace Mahjong::DataUtils;
using Cells = std::vector<std::string>;

std::vector<Cells> CellsOf(std::string_view text) {
  std::vector<Cells> out;
  for (auto& r : ParseCsv(text, "t.csv")) out.push_back(r.cells);
  return out;
}

TEST(Csv, ReadsWhatASpreadsheetExports) {
  // The cases fix the less obvious rules: a leading byte order mark is dropped, a trailing comma
  // adds an empty cell, a blank line is a record with one empty cell, and a quote inside an
  // unquoted cell is plain text. Line breaks within quotes stay exactly as written.
  const struct {
    const char* text;
    std::vector<Cells> records;
  } cases[] = {
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB\xBFid,x\n", {{"id", "x"}}},
      {"1,,\n", {{"1", "", ""}}},
      {"\"a, b\",\"say \"\"hi\"\"\",\"\"\n", {{"a, b", "say \"hi\"", ""}}},
      {"\"two\nlines\",x\r\n2,y\n", {{"two\nlines", "x"}, {"2", "y"}}},
      {"\"crlf\r\ninside\"\n", {{"crlf\r\ninside"}}},
      {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"half\"quote,x\n", {{"half\"quote", "x"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CellsOf(c.text), c.records) << c.text;
  // Each record knows the line it starts on, past line breaks inside quotes.
  auto records = ParseCsv("h\n\"a\nb\nc\",1\nnext\n", "t.csv");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].line, 2);
  EXPECT_EQ(records[2].line, 5);
}

TEST(Csv, RefusesBrokenQuotingNamingTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"a\n\"open,1\n2\n", "t.csv: line 2: a quoted cell is not closed"},
      {"a\n\"x\"y,1\n", "t.csv: line 2: text after the closing quote of \"x\""},
  };
  for (const auto& c : cases) {
    try {
      ParseCsv(c.text, "t.csv");
      ADD_FAILURE() << c.text;
    } catch (const CsvError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  try {
    ReadCsvFile("/nonexistent/levels.csv");
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
  }
}

}  // namespace
