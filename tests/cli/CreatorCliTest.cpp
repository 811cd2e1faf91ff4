/*
 * Drives the lumora-creator tool from outside, as a user's shell would, and checks its exit
 * status, its two output streams and the files it leaves. Most tests import a sample into the
 * test's own folder and pass the resulting map to further commands, comparing JSON by value and
 * map files byte by byte. Status 0 means done, 2 means bad input with a single line on standard
 * error, and 1 is expected where the game's settings are absent or damaged. Seeds are fixed
 * wherever a result has to repeat. Special files such as pipes and devices get a time limit, since
 * opening them could block.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace {

using nlohmann::json;
using namespace CliTest;

TEST_F(CreatorCli, ImportThenShowGivesBackTheJsonAndTheSameBytes) {
  std::string map = Imported("sample");
  Result shown = Run({"show", "--json", map});
  ASSERT_EQ(shown.status, 0) << shown.err;
  json sample = json::parse(ReadText(Sample("sample")));  // written in layer order already
  json read = json::parse(shown.out);
  // Parsed values are compared, so spacing and the order of keys do not matter, but the order of
  // the tiles does.
  EXPECT_EQ(read, sample);

  WriteText(dir_ / "again.json", shown.out);
  ASSERT_EQ(Run({"import", (dir_ / "again.json").string(), (dir_ / "again.bytes").string()}).status, 0);
  // Importing what show printed must give the identical file, so nothing is lost in either
  // direction.
  EXPECT_EQ(ReadText(dir_ / "again.bytes"), ReadText(map));

  Result text = Run({"show", map});
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("34 tiles"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("0-0-0|2-2|0|PandaTile-None-None"), std::string::npos) << text.out;
}

TEST_F(CreatorCli, ImportRefusesBadJsonNamingFileAndTileAndWritesNothing) {
  // The part that the tiles below share. It leaves out the layer, and the expected positions
  // 15-0-0 and 1-1-0 show that a missing layer counts as 0.
  const std::string plain = R"("w": 2, "h": 2, "objective": -1, "blocker": -1, "powerup": -1)";
  struct Case {
    const char* what;
    std::string json;
    const char* mention;
  };
  // Tiles are numbered from 0 in the messages. 4294967296 is 2 to the power of 32 and would become
  // 0 if it were cut to 32 bits. In the overlap case tile 0 covers columns and rows 0 to 1, so a
  // tile at (1, 1) shares one cell with it.
  const std::vector<Case> cases = {
      {"unknown tile key", "{\"tiles\": [{\"x\": 0, \"y\": 0, \"z\": 1, " + plain + "}]}", "tile 0: unknown key \"z\""},
      {"unknown map key", "{\"name\": \"x\"}", "unknown key \"name\""},
      {"string for a number", "{\"tiles\": [{\"x\": \"0\", \"y\": 0, " + plain + "}]}",
       "\"x\" must be a 32-bit integer"},
      {"fraction", "{\"timeLimit\": 1.5}", "\"timeLimit\" must be a 32-bit integer"},
      {"too large", "{\"mapId\": 4294967296}", "\"mapId\" must be a 32-bit integer"},
      {"tiles not a list", "{\"tiles\": {}}", "\"tiles\" must be an array"},
      {"outside the board", "{\"tiles\": [{\"x\": 0, \"y\": 0, " + plain + "}, {\"x\": 15, \"y\": 0, " + plain + "}]}",
       "tile 1 at 15-0-0"},
      {"overlapping", "{\"tiles\": [{\"x\": 0, \"y\": 0, " + plain + "}, {\"x\": 1, \"y\": 1, " + plain + "}]}",
       "tile 1 at 1-1-0: overlaps tile 0"},
      {"not JSON", "{\"tiles\": [", "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(dir_ / "in.json", c.json);
    Result r = Run({"import", (dir_ / "in.json").string(), (dir_ / "out.bytes").string()});
    ExpectBadInput(r, c.mention);
    // The line must name the input file besides the fault inside it.
    EXPECT_NE(r.err.find((dir_ / "in.json").string()), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "out.bytes"));
  }
}

// What a path is and what it leads to, to see that a refused target was left alone.
struct Look {
  // The type of the path itself, then the type of what it leads to; they differ only for a link.
  fs::file_type own, leadsTo;
  fs::path link;
  // The device number tells one device node from another of the same type; it is 0 if the path
  // leads nowhere.
  dev_t device;
  bool operator==(const Look&) const = default;
};
Look LookAt(const fs::path& p) {
  // With an error code the status calls report a dangling link as a type instead of throwing.
  std::error_code ec;
  struct stat info {};
  const bool follows = ::stat(p.c_str(), &info) == 0;
  const auto own = fs::symlink_status(p, ec).type();
  // The link's text is read only from a link, as read_symlink throws on anything else.
  return {own, fs::status(p, ec).type(), own == fs::file_type::symlink ? fs::read_symlink(p) : fs::path(),
          follows ? info.st_rdev : 0};
}

TEST_F(CreatorCli, ImportWritesThroughLinksAndRefusesWhatIsNotAFile) {
  // The bytes of an ordinary import, which every accepted target has to end up with.
  const std::string map = ReadText(Imported("sample"));
  struct Case {
    const char* what;
    std::function<bool(const fs::path& it)> make;  // false: cannot be made here (a device node needs the right)
    bool written;
  };
  // Links are made with relative names, so they lead to a file in the same case folder. The
  // dangling link is a valid target: import has to create the file it points to.
  const std::vector<Case> cases = {
      {"regular file",
       [](const fs::path& it) {
         WriteText(it, "old");
         return true;
       },
       true},
      {"symlink to a file",
       [](const fs::path& it) {
         WriteText(it.parent_path() / "real", "old");
         fs::create_symlink("real", it);
         return true;
       },
       true},
      {"dangling symlink",
       [](const fs::path& it) {
         fs::create_symlink("real", it);
         return true;
       },
       true},
      {"folder", [](const fs::path& it) { return fs::create_directory(it); }, false},
      {"named pipe", [](const fs::path& it) { return ::mkfifo(it.c_str(), 0644) == 0; }, false},
      {"symlink to a named pipe",
       [](const fs::path& it) {
         fs::create_symlink("pipe", it);
         return ::mkfifo((it.parent_path() / "pipe").c_str(), 0644) == 0;
       },
       false},
      // Before the link to /dev/null: a tool that replaced a device stops the test here.
      {"device stand-in", [](const fs::path& it) { return ::mknod(it.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       false},
      {"symlink to /dev/null",
       [](const fs::path& it) {
         fs::create_symlink("/dev/null", it);
         return true;
       },
       false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // A folder for each case keeps the names real and pipe from clashing and makes leftovers easy
    // to spot.
    const fs::path folder = dir_ / ("case" + std::to_string(i));
    fs::create_directories(folder);
    const fs::path it = folder / "it.bytes";
    if (!c.make(it)) {
      // Only the device case may be skipped, when the user lacks the right to make one; any other
      // failure to prepare a case fails the test. The std::string makes this a comparison of text,
      // not of pointers.
      EXPECT_EQ(std::string(c.what), "device stand-in") << "could not be made";
      continue;
    }
    const Look before = LookAt(it);
    // Opening a pipe for writing waits for a reader, and there is none, so a tool that tried it
    // would hang without the limit.
    Result r = Run({"import", Sample("sample"), it.string()}, {}, 60);
    if (c.written) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(ReadText(it), map);
      EXPECT_EQ(LookAt(it).own, before.own);  // a link stays a link
      EXPECT_EQ(LookAt(it).link, before.link);
      if (before.own == fs::file_type::symlink) {
        // The new content must be in the file behind the link, not in a file that took the link's
        // place.
        EXPECT_EQ(ReadText(folder / "real"), map);
      }
    } else {
      ExpectBadInput(r, it.string() + ": ");
      // An ASSERT, so that a target that was changed ends the test at once and the following case
      // never reaches the real /dev/null.
      ASSERT_EQ(LookAt(it), before);
    }
    // The files made by the cases have no leading dot, so a name with one must come from the tool.
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left: " << entry.path();
  }
  // Last of all, /dev/null itself must still be a character device.
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// Opening a pipe for reading waits until someone writes to it. The commands must therefore look at
// the type of the file first, and the time limit turns a wait into a failure.
TEST_F(CreatorCli, ANamedPipeInPlaceOfAFileIsRefusedWithoutWaiting) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const fs::path link = dir_ / "link.bytes";
  fs::create_symlink("pipe", link);
  const std::string out = (dir_ / "out.bytes").string();
  // Each entry holds the arguments and the path that the message must name. For the link this is
  // the link as the user gave it, not the pipe behind it.
  const std::vector<std::pair<std::vector<std::string>, fs::path>> reads = {
      {{"show", pipe.string()}, pipe},
      {{"show", link.string()}, link},
      {{"import", pipe.string(), out}, pipe},
      {{"test", "--plays", "1", pipe.string()}, pipe},
      {{"generate", pipe.string(), "--out", (dir_ / "gen").string()}, pipe},
  };
  for (const auto& [args, named] : reads) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    Result r = Run(args, {}, 60);
    ExpectBadInput(r, named.string() + ": ");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(out));

  // The profile's files: the profile itself, then the pack list.
  const fs::path dat = dir_ / "data" / "dat";
  fs::create_directories(dat);
  for (const char* name : {"data", "pList"}) {
    SCOPED_TRACE(name);
    // Does nothing in the first pass. In the second it takes away the pipe of the first, so the
    // tool finds no profile, accepts that and goes on to the pack list.
    fs::remove(dat / "data");
    ASSERT_EQ(::mkfifo((dat / name).c_str(), 0644), 0);
    Result r = Run({"profile"}, {"LUMORA_DATA_DIR=" + (dir_ / "data").string()}, 60);
    ExpectBadInput(r, (dat / name).string() + ": ");
    // The refused pipe must still be there and not have been replaced by a new profile.
    EXPECT_TRUE(fs::is_fifo(dat / name));
  }
}

TEST_F(CreatorCli, DealGivesEveryDealtKindInPairsAndRepeatsWithItsSeed) {
  std::string map = Imported("sample");
  Result first = Run({"deal", "--seed", "42", "--json", map});
  ASSERT_EQ(first.status, 0) << first.err;
  json deal = json::parse(first.out);
  ASSERT_TRUE(deal["kinds"].is_array());
  ASSERT_TRUE(deal["ms"].is_number());
  ASSERT_TRUE(deal["outOfTime"].is_boolean());
  ASSERT_TRUE(deal["smartClears"].is_boolean());
  // A deal that finished in time was accepted only because the smart player clears it.
  if (!deal["outOfTime"].get<bool>()) {
    EXPECT_TRUE(deal["smartClears"].get<bool>());
  }

  json sample = json::parse(ReadText(Sample("sample")));
  // The kinds come in the order of the map's tiles, which lets the loop below match both lists by
  // index.
  ASSERT_EQ(deal["kinds"].size(), sample["tiles"].size());
  std::map<int, int> counts;
  for (size_t i = 0; i < deal["kinds"].size(); ++i) {
    const json& tile = sample["tiles"][i];
    const int objective = tile["objective"];
    // Tiles with objective -1 or 3 take part in the deal and are counted by kind; all others must
    // keep the kind stored in the map.
    if (objective == -1 || objective == 3) {
      ++counts[deal["kinds"][i].get<int>()];
    } else {
      EXPECT_EQ(deal["kinds"][i], tile["type"]) << "tile " << i << " is not dealt and keeps its kind";
    }
  }
  // Tiles leave in pairs of one kind, so an odd count would leave one without a partner.
  for (auto [kind, n] : counts) EXPECT_EQ(n % 2, 0) << "kind " << kind;

  Result second = Run({"deal", "--seed", "42", "--json", map});
  // How far a deal gets before its time runs out depends on the machine, so the same seed promises
  // the same kinds only if both runs finished.
  if (!deal["outOfTime"].get<bool>() && !json::parse(second.out)["outOfTime"].get<bool>()) {
    EXPECT_EQ(json::parse(second.out)["kinds"], deal["kinds"]);
  }
  Result text = Run({"deal", "--seed", "42", map});
  EXPECT_NE(text.out.find("seed 42"), std::string::npos) << text.out;
}

TEST_F(CreatorCli, SolveShowsEveryBoardChangeOfHandMadeMaps) {
  struct Case {
    const char* map;
    const char* expected;
  };
  // Tiles are written as [x, y, layer]. Arrays compare in order, so both the sequence of steps and
  // the order of the two tiles within a pair are fixed here.
  const std::vector<Case> cases = {
      // The upgraded wrap opens only when its second side clears, then pairs with its partner.
      {"wraps",
       R"({"won":true,"steps":[{"op":"pair","tiles":[[10,0,0],[2,2,0]]},{"op":"pair","tiles":[[14,0,0],[6,2,0]]},)"
       R"({"op":"pair","tiles":[[10,4,0],[4,2,0]]}]})"},
      // The pair in front of the fence's door opens it, and the free ostrich walks out.
      {"fence", R"({"won":true,"steps":[{"op":"pair","tiles":[[4,2,0],[4,0,0]]},{"op":"single","tiles":[[8,0,0]]}]})"},
      // The panda between the pair is freed by it and leaves in the same step.
      {"panda", R"({"won":true,"steps":[{"op":"pair","tiles":[[4,0,0],[0,0,0]]},{"op":"single","tiles":[[2,0,0]]}]})"},
      // Two frozen tiles of different kinds thaw and then cannot be matched.
      {"frozen", R"({"won":false,"steps":[{"op":"thaw","tiles":[[4,0,0],[0,0,0]]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Result r = Run({"solve", "--json", Imported(c.map)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out), json::parse(c.expected)) << r.out;
    // These maps need no seed, so solve has nothing to say on standard error, unlike for the
    // chameleon map in the next test.
    EXPECT_EQ(r.err, "");
  }
  Result text = Run({"solve", Imported("fence")});
  EXPECT_NE(text.out.find("single  8-0-0 OstrichTile"), std::string::npos) << text.out;
  // The game is won with one tile still on the board: the objectives decide, not an empty board.
  EXPECT_NE(text.out.find("won after 2 changes, 1 tiles left"), std::string::npos) << text.out;
}

TEST_F(CreatorCli, SolveOfAChameleonMapNamesItsSeedAndRepeatsWithIt) {
  std::string map = Imported("chameleon");
  Result a = Run({"solve", "--json", "--seed", "5", map});
  Result b = Run({"solve", "--json", "--seed", "5", map});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_TRUE(json::parse(a.out)["won"].get<bool>());
  // With --json the seed is named on standard error, which keeps standard output pure JSON; the
  // text form below names it in its normal output.
  EXPECT_NE(a.err.find("--seed 5"), std::string::npos) << a.err;

  // The hand-over goes to the tile above or below the chameleon; both occur over a few seeds.
  std::set<std::string> heirs;
  for (int seed = 1; seed <= 16; ++seed) {
    Result r = Run({"solve", "--seed", std::to_string(seed), map});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("this run used --seed " + std::to_string(seed)), std::string::npos);
    // Output that shows the chameleon at 2-4-0 counts as above and everything else as below, so a
    // set of two needs at least one seed of each. The seeds are fixed, which makes the outcome the
    // same on every run.
    heirs.insert(r.out.find("2-4-0 CharmeleonTile") != std::string::npos ? "above" : "below");
  }
  EXPECT_EQ(heirs.size(), 2u);
}

TEST_F(CreatorCli, FilesThatAreNotMapsExitTwoWithOneLine) {
  // Three ways to fail: bytes that were never a map, a real map cut in half, whose start still
  // looks right, and a file that does not exist.
  WriteText(dir_ / "garbage.bytes", std::string(200, '\x5a'));
  std::string good = ReadText(Imported("sample"));
  WriteText(dir_ / "cut.bytes", good.substr(0, good.size() / 2));
  for (const char* command : {"show", "deal", "solve"}) {
    SCOPED_TRACE(command);
    for (const char* file : {"garbage.bytes", "cut.bytes", "missing.bytes"}) {
      std::string path = (dir_ / file).string();
      Result r = Run({command, path});
      ExpectBadInput(r, path + ": ");
      EXPECT_EQ(r.out, "");
    }
  }
  ExpectBadInput(Run({"solve"}), "MAP is required");
  // The file is damaged too, but the seed is what gets reported, so options are checked before the
  // map is read.
  ExpectBadInput(Run({"deal", "--seed", "x", (dir_ / "cut.bytes").string()}), "--seed");
  ExpectBadInput(Run({"unmake"}), "unknown command \"unmake\"");
}

TEST_F(CreatorCli, CommandsThatRateMapsNeedTheGamesSettings) {
  const std::string map = Imported("sample");
  // An assets folder with an empty Config, so that the tool finds the place but not the settings
  // file.
  fs::create_directories(dir_ / "assets/Config");
  for (const char* command : {"test", "solve", "deal"}) {
    SCOPED_TRACE(command);
    Result r = Run({command, map}, {"LUMORA_ASSETS=" + (dir_ / "assets").string()});
    // The map and the arguments are fine, so this is status 1 and not the 2 of bad input.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("assets/Config/GameConfig.json) were not found"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // A damaged settings file is named, not replaced by built-in values.
  WriteText(dir_ / "assets/Config/GameConfig.json", "{\"matchedTilesScore\": \"two\"}");
  Result r = Run({"test", map, "--plays", "2"}, {"LUMORA_ASSETS=" + (dir_ / "assets").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Config/GameConfig"), std::string::npos) << r.err;
  // show only prints what the map holds, so it works even with the damaged settings in place.
  EXPECT_EQ(Run({"show", map}, {"LUMORA_ASSETS=" + (dir_ / "assets").string()}).status, 0);
}

TEST_F(CreatorCli, UsageVersionAndDefaultsFollowTheCommandLineConventions) {
  Result bare = Run({});
  // A call without a command is a mistake and puts the usage on standard error, whereas asking for
  // help succeeds and prints to standard output.
  EXPECT_EQ(bare.status, 2);
  EXPECT_NE(bare.err.find("Usage: lumora-creator"), std::string::npos) << bare.err;
  Result help = Run({"help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status: 0 done, 1"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("2 bad input"), std::string::npos);
  Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // A reverse search limited to position 0 finds the text only at the very start.
  EXPECT_EQ(version.out.rfind("lumora-creator ", 0), 0u) << version.out;
  // Defaults are part of every command's help.
  const struct {
    std::vector<std::string> args;
    std::string shown;
  } defaults[] = {{{"help", "generate"}, "=100"},
                  {{"generate", "--help"}, "=1000"},
                  {{"pack", "--help"}, "=1000"},
                  {{"test", "--help"}, "=1000"}};
  for (const auto& d : defaults) {
    Result r = Run(d.args);
    EXPECT_EQ(r.status, 0) << d.args[0];
    EXPECT_NE(r.out.find(d.shown), std::string::npos) << d.args[0] << " " << d.args[1] << "\n" << r.out;
  }
  ExpectBadInput(Run({"help", "unmake"}), "unknown command \"unmake\"");
}

TEST_F(CreatorCli, DashReadsStandardInputAndWritesStandardOutput) {
  const std::string json = Sample("sample");
  const std::string bytes = (dir_ / "piped.bytes").string();
  // Built by hand because Run connects standard input to /dev/null. The shell returns the status
  // of the last command in the pipe, which is the tool and not cat.
  int raw = std::system(("cat " + Quote(json) + " | " + Quote(LUMORA_CREATOR) + " import - - 2>" +
                         Quote((dir_ / "err").string()) + " >" + Quote(bytes))
                            .c_str());
  ASSERT_EQ(WEXITSTATUS(raw), 0) << ReadText(dir_ / "err");
  EXPECT_EQ(ReadText(bytes), ReadText(Imported("sample"))) << "the same bytes as a file written by import";
  // The report goes to standard error, as standard output carries the map itself and a single
  // extra byte would damage it.
  EXPECT_NE(ReadText(dir_ / "err").find("standard output: map 1 with 34 tiles written"), std::string::npos);
  raw = std::system(
      (Quote(LUMORA_CREATOR) + " show --json - <" + Quote(bytes) + " >" + Quote((dir_ / "shown").string())).c_str());
  ASSERT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(nlohmann::json::parse(ReadText(dir_ / "shown")), nlohmann::json::parse(ReadText(json)));
  raw = std::system((Quote(LUMORA_CREATOR) + " show - </dev/null 2>" + Quote((dir_ / "err").string())).c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  // An input without a path is called "standard input" where the messages otherwise name the file.
  EXPECT_EQ(ReadText(dir_ / "err").rfind("lumora-creator: standard input: ", 0), 0u) << ReadText(dir_ / "err");
}

TEST_F(CreatorCli, ImportWarnsAboutTilesRestingOnNothing) {
  // The second tile is on layer 1 at (6, 6), while the only other tile lies at (0, 0), so nothing
  // is under it. There are two plain tiles because a single one would be refused as unpaired.
  WriteText(dir_ / "floating.json", R"({"tiles":[
    {"x":0,"y":0,"l":0,"w":2,"h":2,"type":0,"objective":-1,"blocker":-1,"powerup":-1},
    {"x":6,"y":6,"l":1,"w":2,"h":2,"type":0,"objective":-1,"blocker":-1,"powerup":-1}]})");
  Result r = Run({"import", (dir_ / "floating.json").string(), (dir_ / "f.bytes").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: " + (dir_ / "floating.json").string() + ": tile 1 at 6-6-1 rests on nothing"),
            std::string::npos)
      << r.err;
  // It is a warning only: the status stays 0 and the map is written.
  EXPECT_TRUE(fs::exists(dir_ / "f.bytes"));
}

TEST_F(CreatorCli, FolderCommandsReadWhatGenerateWrites) {
  // The one row asks for level 103, which becomes both the folder's name and a part of the map's
  // file name.
  WriteText(dir_ / "sheet.csv",
            "lvId,pack,mode,objective,map,note,width,height,layers,blockers,powerups,amount,winRate,symmetry,fill,"
            "oddPriority,star1,star2,star3,reward\n103,1,0,,3,,4,4,2,,,14,99,1,70,0,0,0,0,0\n");
  const std::string out = (dir_ / "out").string();
  // Few builds and plays keep the run short. Without thumbnails no picture is drawn yet, so those
  // found later must come from the thumbnails command.
  const std::vector<std::string> generate = {
      "generate",       (dir_ / "sheet.csv").string(), "--out", out, "--builds", "6", "--plays", "30", "--seed", "3",
      "--no-thumbnails"};
  Result g = Run(generate);
  ASSERT_EQ(g.status, 0) << g.err;
  ASSERT_TRUE(fs::is_directory(dir_ / "out/103")) << g.out;
  Result browse = Run({"browse", out});
  EXPECT_EQ(browse.status, 0) << browse.err;
  EXPECT_NE(browse.out.find("103/map_103_"), std::string::npos) << browse.out;
  // Added after browse and before thumbnails, which has to skip it with a note and still succeed.
  WriteText(dir_ / "out/notes.txt", "not a map");
  Result thumbs = Run({"thumbnails", out});
  EXPECT_EQ(thumbs.status, 0) << thumbs.err;
  EXPECT_NE(thumbs.err.find("notes.txt: not a map, skipped"), std::string::npos) << thumbs.err;
  bool drawn = false;
  for (const auto& e : fs::directory_iterator(dir_ / "out/103")) drawn = drawn || e.path().extension() == ".png";
  EXPECT_TRUE(drawn);
  // A second run into the same folder is refused unless asked to add to it.
  ExpectBadInput(Run(generate), out + ": the folder is not empty");
  std::vector<std::string> append = generate;
  append.push_back("--append");
  EXPECT_EQ(Run(append).status, 0);
}

TEST_F(CreatorCli, DealSavesTheDealtFacesThatSolveThenPlays) {
  // A shipped map stores no faces; solve says so and plays the level start's deal when asked.
  const std::string map = (fs::path(LUMORA_SOURCE_DIR) / "assets/Packs/1/5").string();
  Result undealt = Run({"solve", map});
  EXPECT_EQ(undealt.status, 0) << undealt.err;
  EXPECT_NE(undealt.err.find("the map is not dealt; give --deal S"), std::string::npos) << undealt.err;
  const std::string dealt = (dir_ / "dealt.bytes").string();
  // With --out the dealt map goes to a file, while the figures still go to standard output as
  // JSON.
  Result deal = Run({"deal", map, "--seed", "4", "--names", "--json", "--out", dealt});
  ASSERT_EQ(deal.status, 0) << deal.err;
  const auto figures = nlohmann::json::parse(deal.out);
  ASSERT_EQ(figures["names"].size(), figures["kinds"].size());
  for (const auto& name : figures["names"]) EXPECT_EQ(name.get<std::string>().find("kind"), std::string::npos);
  // The saved file holds the dealt kinds, and solve on it plays the same game as solve --deal.
  Result shown = Run({"show", "--json", dealt});
  const auto shownMap = nlohmann::json::parse(shown.out);
  std::vector<int> kinds;
  for (const auto& t : shownMap["tiles"]) kinds.push_back(t["type"]);
  // Compared as lists, so each tile must carry the kind dealt to it, not just the same kinds
  // overall.
  EXPECT_EQ(kinds, figures["kinds"].get<std::vector<int>>());
  // Two seeds are at work: 4 chose the faces, in the file as well as through --deal, and 1 belongs
  // to the play. With both equal the two games must match to the byte.
  Result fromFile = Run({"solve", "--json", dealt, "--seed", "1"});
  Result redealt = Run({"solve", "--json", map, "--deal", "4", "--seed", "1"});
  EXPECT_EQ(fromFile.status, 0);
  // The hint about an undealt map must be gone, since the file now has its faces.
  EXPECT_EQ(fromFile.err, "");
  EXPECT_EQ(fromFile.out, redealt.out);
  // The deal's promise is checked against a real run: solve wins exactly if the deal said that the
  // smart player clears the map.
  EXPECT_EQ(nlohmann::json::parse(fromFile.out)["won"], figures["smartClears"]);
}

TEST_F(CreatorCli, CurveDrawsThePacksAndGivesItsFigures) {
  const fs::path shipped = fs::path(LUMORA_SOURCE_DIR) / "assets/Packs/1";
  fs::create_directories(dir_ / "packs/1");
  // Two maps plus two files, star and notes.txt, that must not show up as maps, so the figures
  // below have exactly 2 entries.
  for (const char* file : {"3", "5", "star"}) fs::copy_file(shipped / file, dir_ / "packs/1" / file);
  WriteText(dir_ / "packs/1/notes.txt", "");
  // Only map 5 has a row here, so map 3 gets no target, and the win rate of 96 percent appears as
  // 0.96.
  WriteText(dir_ / "sheet.csv",
            "lvId,pack,mode,objective,map,note,width,height,layers,blockers,powerups,amount,winRate,symmetry,fill,"
            "oddPriority,star1,star2,star3,reward\n105,1,0,[0_2_1x1],5,,5,6,2,,,24,96,1,70,0,0,0,0,0\n");
  const std::string png = (dir_ / "curve.png").string();
  Result r = Run({"curve", (dir_ / "packs").string(), "--plays", "4", "--out", png, "--json", "--sheet",
                  (dir_ / "sheet.csv").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto figures = nlohmann::json::parse(r.out);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0]["map"], 3);
  EXPECT_TRUE(figures[0]["target"].is_null());
  EXPECT_DOUBLE_EQ(figures[1]["target"].get<double>(), 0.96);
  EXPECT_EQ(figures[1]["firsts"], nlohmann::json::array({"PandaTile"}));
  EXPECT_EQ(figures[1]["mode"], "Classic");
  EXPECT_EQ(figures[1]["stars"].size(), 4u);
  // A PNG file starts with one byte that is not text, followed by these three letters.
  EXPECT_EQ(ReadText(png).substr(1, 3), "PNG");
  // The sheet is a readable file, but curve needs a folder of packs in this place.
  ExpectBadInput(Run({"curve", (dir_ / "sheet.csv").string(), "--out", png}), "not a folder");
}

TEST_F(CreatorCli, EverySubcommandHasHelp) {
  for (const char* command : {"show", "import", "deal", "solve"}) {
    Result r = Run({command, "--help"});
    // The option works without a map, although these commands refuse to run when none is given.
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_NE(r.out.find(std::string("Usage:")), std::string::npos) << command;
    EXPECT_NE(r.out.find(command), std::string::npos) << command;
  }
}

}  // namespace
