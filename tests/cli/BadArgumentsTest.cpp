/*
 * Runs the command line tool with one bad input after another and checks that it refuses each in
 * the same way. The test first lays out a folder of good, damaged and empty files, then walks a
 * table that pairs arguments with a part of the expected error line. The text {dir} in both is
 * replaced by the test's folder just before use. All cases share that folder, so the closing
 * checks can see whether a refused command wrote into it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

using namespace CliTest;

// Replaces every "{dir}" in an argument by the test's folder.
std::vector<std::string> InFolder(std::vector<std::string> args, const fs::path& dir) {
  // The search starts again from the front after each replacement, so the folder's own path must
  // not contain {dir} or the loop would not end. The arguments come in by value, which keeps the
  // table unchanged.
  for (std::string& arg : args)
    for (size_t at; (at = arg.find("{dir}")) != std::string::npos;) arg.replace(at, 5, dir.string());
  return args;
}

// Bad input of every subcommand: exit 2, exactly one line on stderr naming what is wrong, no
// progress line before it and nothing on stdout.
TEST_F(CreatorCli, BadArgumentsOfEverySubcommandExitTwoWithOneLine) {
  fs::create_directories(dir_ / "maps");
  fs::rename(Imported("sample"), dir_ / "maps/map_1_0_50.bytes");  // no thumbnail beside it
  fs::create_directories(dir_ / "bad");
  // A good map sits beside the bad one, so the folder commands have to name b.bytes itself.
  // Neither has a thumbnail, yet to-collect must report the bad map first.
  WriteText(dir_ / "bad/a.bytes", ReadText(dir_ / "maps/map_1_0_50.bytes"));
  WriteText(dir_ / "bad/b.bytes", "not a map");
  fs::create_directories(dir_ / "folder");
  fs::create_directories(dir_ / "rated");
  WriteText(dir_ / "rated/map_1_0_50.bytes", ReadText(dir_ / "maps/map_1_0_50.bytes"));
  WriteText(dir_ / "rated/data.csv", "Name,WinRate\nmap_1_0_50,high\n");
  WriteText(dir_ / "empty.csv", "");
  // A header without rows passes as a readable sheet but gives "no rows". The cases that join it
  // with a bad seed or a filled output folder expect that other error, so those checks come before
  // the one for rows.
  WriteText(dir_ / "header.csv", "lvId,a,b,c\n");
  const std::string tile = R"({"x":0,"y":0,"l":0,"w":2,"h":2,"type":0,"objective":-1,"blocker":-1,"powerup":-1})";
  // One plain tile alone cannot form a pair, which is what the odd.json case reports.
  WriteText(dir_ / "odd.json", R"({"tiles":[)" + tile + "]}");
  std::string other = tile;
  // Both replacements keep the length: "x":0 has 5 characters and "type":0 has 8. The second tile
  // lands at 2-0-0 beside the first with kind 42, one above the highest allowed, so its kind is
  // the only thing wrong.
  other.replace(other.find("\"x\":0"), 5, "\"x\":2").replace(other.find("\"type\":0"), 8, "\"type\":42");
  WriteText(dir_ / "kind.json", R"({"tiles":[)" + tile + "," + other + "]}");
  const std::string m = "{dir}/maps/map_1_0_50.bytes";

  struct Case {
    std::vector<std::string> args;
    std::string line;  // part of the one line
  };
  // The seed 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit number
  // can hold. Exponent and hexadecimal forms are refused as well, not read up to the first letter.
  const std::vector<Case> cases = {
      {{"show", "{dir}/folder"}, "{dir}/folder: is a folder, not a file"},
      {{"show", "{dir}/bad/b.bytes"}, "{dir}/bad/b.bytes: not a map file"},
      {{"import", "{dir}/missing.json", "{dir}/x.bytes"}, "{dir}/missing.json: No such file or directory"},
      {{"import", "{dir}/empty.csv", "{dir}/x.bytes"}, "{dir}/empty.csv"},
      {{"deal", m, "--seed", "-1"}, "seed \"-1\" is not a whole number"},
      {{"deal", m, "--seed", "18446744073709551616"}, "seed \"18446744073709551616\" is not a whole number"},
      {{"deal", m, "--seed", "1e23"}, "seed \"1e23\""},
      {{"solve", m, "--seed", "0x10"}, "seed \"0x10\""},
      {{"solve"}, "MAP is required"},
      {{"generate", "{dir}/folder", "--out", "{dir}/o"}, "{dir}/folder: is a folder, not a file"},
      {{"generate", "{dir}/empty.csv", "--out", "{dir}/o", "--seed", "1"}, "{dir}/empty.csv: no rows"},
      {{"generate", "{dir}/header.csv", "--out", "{dir}/o", "--seed", "1"}, "{dir}/header.csv: no rows"},
      {{"generate", "{dir}/header.csv", "--out", "{dir}/o", "--seed", "-1"}, "seed \"-1\""},
      {{"generate", "{dir}/header.csv", "--out", "{dir}/o", "--builds", "0"}, "--builds"},
      {{"test", m, "--threads", "100000"}, "--threads: Value 100000 not in range 0 to 256"},
      {{"test", m, "--plays", "0"}, "--plays: Value 0 not in range 1 to"},
      {{"test", m, "--seed", "2e3"}, "seed \"2e3\""},
      {{"test", "{dir}/bad/b.bytes"}, "{dir}/bad/b.bytes: not a map file"},
      {{"export-csv", "{dir}/bad", "--plays", "1"}, "{dir}/bad/b.bytes: not a map file"},
      {{"export-csv", "{dir}/missing"}, "{dir}/missing: not a folder"},
      {{"export-csv", "{dir}/maps", "--threads", "-1"}, "--threads"},
      {{"to-collect", "{dir}/maps", "--plays", "1"}, "{dir}/maps/map_1_0_50.bytes.png: no thumbnail"},
      {{"to-collect", "{dir}/bad", "--plays", "1"}, "{dir}/bad/b.bytes: not a map file"},
      {{"thumbnails", "{dir}/bad"}, "{dir}/bad/b.bytes: not a map file"},
      {{"thumbnails", "{dir}/missing"}, "{dir}/missing: not a folder"},
      {{"thumbnails", "{dir}/rated", "--caption"}, "{dir}/rated/data.csv: line 2: WinRate \"high\" is not a number"},
      {{"browse", "{dir}/missing"}, "{dir}/missing: not a folder"},
      {{"pack", "{dir}/header.csv", "--from", "{dir}/maps", "--out", "{dir}/p"}, "{dir}/header.csv: no rows"},
      {{"pack", "{dir}/folder", "--from", "{dir}/maps", "--out", "{dir}/p"}, "{dir}/folder: is a folder"},
      {{"pack", "{dir}/header.csv", "--from", "{dir}/maps", "--out", "{dir}/p", "--seed", "-1"}, "seed \"-1\""},
      {{"rows", "{dir}/header.csv"}, "{dir}/header.csv: no rows"},
      {{"rows", "{dir}/missing.csv"}, "{dir}/missing.csv: No such file or directory"},
      {{"profile", "extra"}, "not expected: extra"},
      {{"stats", "{dir}/folder", "--seed", "-1"}, "seed \"-1\""},
      {{"stats", "{dir}/folder", "--threads", "1000"}, "--threads: Value 1000 not in range 0 to 256"},
      {{"edit", m, "--seed", "-1"}, "seed \"-1\""},
      {{"edit", m, "--threads", "1000"}, "--threads: Value 1000 not in range 0 to 256"},
      {{"generate", "{dir}/header.csv", "--out", "{dir}/maps", "--seed", "1"}, "{dir}/maps: the folder is not empty"},
      {{"pack", "{dir}/header.csv", "--from", "{dir}/maps", "--out", "{dir}/p", "--packs", "0"}, "--packs"},
      {{"import", "{dir}/odd.json", "{dir}/x.bytes"},
       "{dir}/odd.json: 1 dealt tiles (plain tiles and chameleons) cannot be paired"},
      {{"import", "{dir}/kind.json", "{dir}/x.bytes"}, "{dir}/kind.json: tile 1 at 2-0-0: kind 42 is outside 0 to 41"},
      {{"unmake"}, "unknown command \"unmake\""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = InFolder(c.args, dir_);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    // The limit of 60 seconds ends a command that accepts its input and keeps running; its status
    // is then 124 and the case fails.
    const Result r = Run(args, {}, 60);
    // InFolder works on a list, so the single line is wrapped in one and taken out again.
    ExpectBadInput(r, InFolder({c.line}, dir_)[0]);
    EXPECT_EQ(r.out, "");
  }
  // All generate cases but one name this output folder, and none of them may create it.
  EXPECT_FALSE(fs::exists(dir_ / "o")) << "nothing written for a sheet without rows";
  EXPECT_FALSE(fs::exists(dir_ / "maps/data.csv"));
}

}  // namespace
