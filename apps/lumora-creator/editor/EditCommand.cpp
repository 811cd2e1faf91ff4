// lumora-creator edit: the level designer's window.

#include <filesystem>
#include <iostream>

#include "Command.h"
#include "EditorWindow.h"
#include "MapInput.h"

namespace Creator {
namespace {

struct EditArgs {
  std::string path;
  std::optional<uint64_t> seed;
  int threads = 0;
  int frames = 0;
  std::string shot;
  bool software = false;
};

int Run(const EditArgs& args) {
  // An empty path is allowed and goes on to Open() as it is. The error code makes a path that
  // cannot be examined count as absent instead of throwing.
  std::error_code ec;
  if (!args.path.empty() && !std::filesystem::exists(args.path, ec))
    throw BadInput(args.path + ": no such map file or folder");
  Mahjong::EditorWindow::Options options;
  options.softwareRenderer = args.software;
  options.batchLog = true;
  options.screen.seed = SeedOrRandom(args.seed);
  options.screen.threads = args.threads;
  Mahjong::EditorWindow window(options);
  window.Screen().Open(args.path);
  // Zero, the default, or a negative count means an ordinary session that lasts until the window
  // is closed.
  if (args.frames <= 0) {
    window.Run();
    return ExitOk;
  }
  // A fixed number of frames, then the last one to a file: for pictures of the window.
  for (int i = 0; i < args.frames; ++i) {
    // The picture is asked for before the frame that writes it: with 10 frames, at i = 9. If the
    // window is closed earlier, the loop ends and no picture is made.
    if (i == args.frames - 1 && !args.shot.empty()) window.SaveScreenshot(args.shot);
    // A fixed step makes the scene's time depend on the frame count, not on the speed of the
    // machine.
    if (!window.Frame(1.0f / 60.0f)) break;
  }
  window.Screen().WaitForJob();
  // Frame() only records a failed screenshot, so it is turned into an error here.
  if (!window.ShotError().empty()) throw std::runtime_error(window.ShotError());
  return ExitOk;
}

const CommandRegistration registration(50, [](CLI::App& app) {
  auto args = std::make_shared<EditArgs>();
  auto* cmd = app.add_subcommand("edit", "Open the level designer's window on a map file or a folder of maps");
  cmd->add_option("path", args->path, "Map file to edit, or a folder to browse");
  cmd->add_option("--seed", args->seed, "Seed of the AI tests and generation (random when absent)")->check(SeedNumber);
  AddThreadsOption(cmd, args->threads);
  cmd->add_option("--frames", args->frames, "Draw this many frames and close (with --shot: a picture of the last)");
  cmd->add_option("--shot", args->shot, "PNG file for the last of --frames");
  cmd->add_flag("--software", args->software, "Draw without the GPU");
  return [args] { return Run(*args); };
});

}  // namespace
}  // namespace Creator
