// lumora-assetgen: draws the game's tile sets and skins from the system fonts and synthesises
// its sounds and music, into one output folder laid out by resource path.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "Blockers.h"
#include "Emoji.h"
#include "FaceGlyphs.h"
#include "Fonts.h"
#include "MapArt.h"
#include "Music.h"
#include "Preview.h"
#include "Sounds.h"
#include "TileSet.h"

namespace {

// Runs every job on its own thread and rethrows the first failure.
void RunAll(std::vector<std::function<void()>> jobs) {
  // One slot per job, allocated before any thread starts, so each thread writes only its own
  // element and no lock is needed.
  std::vector<std::exception_ptr> errors(jobs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < jobs.size(); ++i) {
    // The index is copied because the loop changes i while the threads run; the vectors are shared
    // by reference.
    threads.emplace_back([&, i] {
      try {
        jobs[i]();
      } catch (...) {
        // An exception leaving a thread's function would terminate the program, so it is kept here
        // for the calling thread.
        errors[i] = std::current_exception();
      }
    });
  }
  // Every thread is joined before any error is looked at: the slots are then final, and no thread
  // outlives the vectors it refers to.
  for (std::thread& t : threads) t.join();
  // First means job order, not time: if jobs 2 and 5 both fail, job 2's exception is rethrown even
  // when job 5 failed earlier.
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace AssetGen;
  CLI::App app{"Draws Lumora's tile sets and skins and synthesises its sounds and music"};
  std::string out, symbols, emoji, sans, preview, packs;
  int previewSet = 0;
  app.add_option("--out", out, "output folder (resource paths below it)")->required();
  app.add_option("--symbols", symbols, "the Symbola font file (default: found on the system)");
  app.add_option("--emoji", emoji, "the Noto Color Emoji font file (default: found on the system)");
  app.add_option("--sans", sans, "the DejaVu Sans Bold font file (default: found on the system)");
  app.add_option("--packs", packs, "the packaged map folder (Packs/{pack}/{map}): one map icon per map");
  app.add_option("--preview", preview, "instead of generating: a contact sheet PNG of a generated tile set");
  app.add_option("--preview-set", previewSet, "the tile set of the contact sheet")->check(CLI::NonNegativeNumber);
  // Returns from main by itself on a bad command line or after printing the help.
  CLI11_PARSE(app, argc, argv);

  try {
    const std::filesystem::path root(out);
    // The preview needs no fonts and leaves before they are looked up; here the output folder is
    // the input, holding a tile set generated by an earlier run.
    if (!preview.empty()) {
      WriteContactSheet(root, previewSet, preview);
      std::printf("lumora-assetgen: contact sheet of set %d written to %s\n", previewSet, preview.c_str());
      return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    // IMG_Init returns the formats it could set up, so zero means PNG support is not available.
    if (IMG_Init(IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("IMG_Init: ") + IMG_GetError());
    Fonts fonts(FindFont(FontKind::Symbols, symbols), FindFont(FontKind::Emoji, emoji), FindFont(FontKind::Sans, sans));
    // Every font use happens here, on one thread; the drawing below only reads the results.
    const FaceGlyphs glyphs(fonts);
    const EmojiArt emojiArt(fonts);
    const BlockerArt blockers(fonts, emojiArt);
    const SharedFaces faces = DrawFaces(glyphs);
    const ArtSources art{faces, emojiArt, blockers};
    const auto digits = RenderDigits(fonts);
    std::vector<std::vector<std::filesystem::path>> packMaps;
    // Without --packs the list stays empty, and no map icon jobs are queued below.
    if (!packs.empty()) packMaps = FindPackMaps(packs);

    // The jobs capture the art, digits and paths by reference; these locals stay alive because
    // RunAll returns or throws only after joining its threads.
    std::vector<std::function<void()>> jobs;
    const auto& styles = TileStyles();
    for (size_t id = 0; id < styles.size(); ++id) {
      // The position in the style list is the tile set's number, so reordering the styles
      // renumbers the sets.
      jobs.push_back([&, id] { WriteTileSet(root, static_cast<int>(id), styles[id], art); });
    }
    jobs.push_back([&] { WriteSounds(root); });
    jobs.push_back([&] { WriteNumbers(root, digits); });
    // Packs are numbered from 1, unlike the tile sets: packMaps[0] is written as pack 1.
    for (size_t p = 0; p < packMaps.size(); ++p)
      jobs.push_back([&, p] { WriteMapIcons(root, static_cast<int>(p) + 1, packMaps[p]); });
    // Capturing the reference ties each job to its own element of Tracks(), not to a loop variable
    // that changes.
    for (const TrackSpec& track : Tracks()) jobs.push_back([&root, &track] { WriteTrack(root, track); });
    RunAll(std::move(jobs));
    // Comes after RunAll so that no worker is still drawing or saving images when SDL_image shuts
    // down.
    IMG_Quit();

    // The time includes loading the fonts and drawing the shared faces, not only the parallel
    // jobs.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "lumora-assetgen: %zu tile sets, digits, map icons of %zu packs, %zu sounds, %zu music tracks in %s (%.1f s)\n",
        styles.size(), packMaps.size(), SoundClips().size(), Tracks().size(), root.string().c_str(), seconds);
    return 0;
  } catch (const std::exception& e) {
    // Failures inside worker threads arrive here too, rethrown by RunAll, and give exit code 1.
    std::fprintf(stderr, "lumora-assetgen: error: %s\n", e.what());
    return 1;
  }
}
