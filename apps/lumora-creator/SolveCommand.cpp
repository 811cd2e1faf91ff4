// lumora-creator solve MAP [--json] [--seed N]: the smart automatic player on the map's stored
// faces, every board change in the order it happens.
#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "MapInput.h"
#include "Subcommand.h"
#include "board/BoardObserver.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/Tile.h"
#include "board/Utils.h"

namespace Creator {
namespace {

// Lays a map on a board without views, lets the automatic player play it to the end and prints
// each board change. StepRecorder is the link between the two halves: the board calls it while the
// player runs, it copies the tiles into Step values, and Run then prints those as JSON or as a
// numbered list. The order matters: lay or deal, attach the recorder, seed, play, detach. Getting
// stuck is a result like winning, so both return ExitOk.
struct Options {
  std::string map;
  std::optional<uint64_t> seed;
  std::optional<uint64_t> deal;
  bool json = false;
};

// A map straight from the generator stores no faces: every plain tile holds the same kind. (With
// a single pair that is also every deal, so it says nothing.)
bool IsUndealt(const Mahjong::MapData& map) {
  // A negative kind means that no plain tile has been seen yet. Plain types 5, 5, 5, 5 give true;
  // 5, 5, 7 gives false at the 7; 5, 5 alone gives false because plain is only 2. Tiles with an
  // objective are passed over, as their type does not tell whether the map was dealt.
  int kind = -1, plain = 0;
  for (const Mahjong::TileData& t : map.tiles) {
    if (t.objectiveType != Mahjong::ObjectiveType::None) continue;
    if (kind >= 0 && t.type != kind) return false;
    kind = t.type;
    ++plain;
  }
  return plain > 2;
}

// One board change. tiles holds two cells for Pair and Thaw, and one for Single.
struct Step {
  enum class Op { Pair, Single, Thaw } op;
  struct Cell {
    int x, y, l;
    Mahjong::ObjectiveType objective;
  };
  std::vector<Cell> tiles;
};

const char* OpName(Step::Op op) {
  switch (op) {
    case Step::Op::Pair: return "pair";
    case Step::Op::Single: return "single";
    case Step::Op::Thaw: return "thaw";
  }
  return "";
}

// Notes the board's changes; the tiles are read at once, as the board may reuse them.
class StepRecorder final : public Mahjong::IBoardObserver {
 public:
  std::vector<Step> steps;

  void OnPairRemoved(const Mahjong::Tile& a, const Mahjong::Tile* b) override {
    if (b == nullptr) {
      steps.push_back({Step::Op::Single, {CellOf(a)}});
    } else {
      steps.push_back({Step::Op::Pair, {CellOf(a), CellOf(*b)}});
    }
  }
  void OnFrozenThawed(const Mahjong::Tile& a, const Mahjong::Tile& b) override {
    steps.push_back({Step::Op::Thaw, {CellOf(a), CellOf(b)}});
  }

 private:
  static Step::Cell CellOf(const Mahjong::Tile& t) { return {t.gridX, t.gridY, t.gridL, t.objectiveType}; }
};

bool HasChameleon(const Mahjong::MapData& map) {
  for (const Mahjong::TileData& t : map.tiles)
    if (t.objectiveType == Mahjong::ObjectiveType::CharmeleonTile) return true;
  return false;
}

int Run(const Options& options) {
  Mahjong::MapData map = ReadMapArgument(options.map);
  // Fixed here even when no seed was given, so that the note below can name the value needed to
  // repeat the run.
  const uint64_t seed = SeedOrRandom(options.seed);
  ViewlessBoard board;

  std::string undealt;
  // With --deal the stored faces are not what gets played, so the note would not apply.
  if (!options.deal && IsUndealt(map)) {
    undealt = fmt::format(
        "note: every stored face is the same kind, so the map is not dealt; give --deal S to play the deal the game "
        "would start with (as deal --seed S)\n");
  }
  // Laid as a level without a deal is laid: stored faces, the map's mode and fence side; with
  // --deal, dealt as the level start deals it (seeded).
  Mahjong::LevelStartDeal start(map, board.tiles, &board.pool, options.deal.has_value());
  if (options.deal) {
    start.Start(Mahjong::GameUtils::MaxTimeCheck, *options.deal);
  } else {
    start.Start();
  }
  while (!start.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Called once Poll has returned true, and before the player touches the board.
  start.Finish();

  StepRecorder recorder;
  // Attached only after the level is laid, so the steps hold nothing but the changes made during
  // play.
  board.tiles.observer = &recorder;
  // Seeded after laying, so the play starts from the same random state whatever was drawn before.
  Mahjong::Utils::Rand().Seed(seed);
  Mahjong::BotController bot;
  const bool won = bot.PlaySmart(board.tiles);
  // The recorder is declared after the board and so is destroyed first; detaching it keeps the
  // board from holding a pointer to a dead object.
  board.tiles.observer = nullptr;
  const int left = board.tiles.GetTiles().Count();

  const std::string note = HasChameleon(map)
                               ? fmt::format(
                                     "note: a chameleon hands its role to a neighbour drawn at random; this run "
                                     "used --seed {}\n",
                                     seed)
                               : "";
  if (options.json) {
    // With --json the notes go to standard error, which leaves standard output as one parsable
    // object.
    std::cerr << undealt << note;
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const Step& step : recorder.steps) {
      nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
      for (const Step::Cell& c : step.tiles) tiles.push_back({c.x, c.y, c.l});
      // A pair becomes {"op":"pair","tiles":[[3,4,0],[5,4,0]]}; the objectives appear only in the
      // text form.
      steps.push_back({{"op", OpName(step.op)}, {"tiles", std::move(tiles)}});
    }
    std::cout << nlohmann::ordered_json{{"won", won}, {"steps", std::move(steps)}}.dump() << "\n";
    return ExitOk;
  }
  std::cerr << undealt;
  std::cout << note;
  std::cout << fmt::format("{}: {} tiles, {} mode, fence door {}, {}\n", options.map, map.tiles.size(),
                           map.playMode == Mahjong::PlayMode::Collect ? "Collect" : "Classic",
                           Mahjong::ToString(map.fenceDir),
                           options.deal ? fmt::format("dealt with seed {}", *options.deal) : "stored faces");
  for (size_t i = 0; i < recorder.steps.size(); ++i) {
    const Step& step = recorder.steps[i];
    std::string tiles;
    for (const Step::Cell& c : step.tiles) {
      // The first tile gets no separator: a pair reads "3-4-0 + 5-4-0", a thaw "3-4-0 & 5-4-0".
      if (!tiles.empty()) tiles += step.op == Step::Op::Thaw ? " & " : " + ";
      tiles += fmt::format("{}-{}-{}", c.x, c.y, c.l);
      if (c.objective != Mahjong::ObjectiveType::None) tiles += fmt::format(" {}", Mahjong::ToString(c.objective));
    }
    std::cout << fmt::format("{:4}  {:<6}  {}\n", i + 1, OpName(step.op), tiles);
  }
  std::cout << fmt::format("{} after {} changes, {} tiles left\n", won ? "won" : "stuck", recorder.steps.size(), left);
  return ExitOk;
}

const CommandRegistration registration(40, [](CLI::App& app) -> std::function<int()> {
  auto options = std::make_shared<Options>();
  Subcommand sub(app, "solve",
                 "Lay the map with its stored faces (with --deal S: as the level start deals it) and let the "
                 "smart automatic player play it to "
                 "the end; print every pair taken (in the order found), every tile that leaves by itself and "
                 "every frozen pair thawed, then whether it won");
  sub.Add("MAP", options->map, "map file").Required();
  sub.Add("--seed", options->seed, "seed of the random source (a chameleon's hand-over draws from it)").Seed();
  sub.Add("--deal", options->deal, "deal the faces first as the level start does, with this seed").Seed();
  sub.Flag("--json", options->json,
           "one JSON object {won, steps: [{op: pair|single|thaw, tiles: [[x, y, layer], ...]}]}");
  return [options] {
    UseGameConfig();
    return Run(*options);
  };
});

}  // namespace
}  // namespace Creator
