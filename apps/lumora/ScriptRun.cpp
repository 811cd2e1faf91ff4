/*
 * Drives the whole app from a text script, reading a line, running it to its end and answering
 * before the next is read. RunScript strips comments and hands each command to Runner, which owns
 * the headless engine and acts on the game through injected input and stepped frames. Game time
 * passes only while a command steps the engine, so the screen stands still between commands.
 * Commands find controls by walking the live canvases afresh, and a Failure thrown anywhere below
 * Run ends the script.
 */
#include "ScriptRun.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CheatsHook.h"
#include "app/Autoplayer.h"
#include "app/BaseUIMain.h"
#include "app/Languages.h"
#include "app/LevelFlow.h"
#include "app/MainManager.h"
#include "app/TutorialFollower.h"
#include "data/UserData.h"
#include "gameplay/GameManager.h"
#include "gameplay/TutorialManager.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/Selectable.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "services/TimeManager.h"

namespace Lumora {

namespace {

using Platform::GameObject;

// Deliberately outside the std::exception family: RunScript catches only this type, so any other
// exception leaves the script and reaches the program's own handler.
struct Failure {
  std::string why;
};

// The app's clock, moved forward by "clock +SECONDS".
std::int64_t clockOffset = 0;

// The offset is file-wide so that the clocks handed out below need no captures. It accumulates:
// "clock +60" given twice puts the app 120 seconds ahead of the system.
General::UnixTime ShiftedNow() { return General::SystemNow() + std::chrono::seconds(clockOffset); }

// A key by its name: a letter, a digit, or one of the named keys below.
Platform::Key KeyNamed(const std::string& name) {
  using K = Platform::Key;
  // Relies on the letters being consecutive in the enum: "C" becomes A + 2. A lower-case letter
  // matches nothing here and ends as Unknown, which the key command reports.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<K>(static_cast<int>(K::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<K>(static_cast<int>(K::Num0) + (name[0] - '0'));
  static const std::pair<const char*, K> named[] = {
      {"Escape", K::Escape}, {"Return", K::Return}, {"Space", K::Space},  {"Backspace", K::Backspace},
      {"Tab", K::Tab},       {"Left", K::Left},     {"Right", K::Right},  {"Up", K::Up},
      {"Down", K::Down},     {"Back", K::Back},     {"Delete", K::Delete}};
  for (const auto& [n, k] : named)
    if (name == n) return k;
  return K::Unknown;
}

// A snapshot of one control in the current frame. The object and cover pointers are borrowed from
// the scene, so a list of these must not be kept across engine steps that may destroy objects.
struct Element {
  std::string name, text;
  bool enabled;
  Platform::Rect rect;  // screen pixels, y down from the top
  GameObject* object;
  // What takes a tap at its centre when that is something else (a popup over it); null when the
  // element takes it, or when its centre is scrolled out of its list's window.
  const Platform::Graphic* coveredBy = nullptr;
};

void Collect(GameObject& o, int screenHeight, std::vector<Element>& out) {
  // An inactive object hides its whole subtree, so the walk stops here.
  if (!o.ActiveInHierarchy()) return;
  auto* selectable = o.GetComponent<Platform::Selectable>();
  auto* rect = o.GetComponent<Platform::RectTransform>();
  if (selectable && rect && rect->LaidOut()) {
    const Platform::Rect r = rect->ScreenRect();
    const auto* label = o.GetComponentInChildren<Platform::Text>();
    // The engine measures y upwards from the bottom, so the rectangle is flipped by its top edge:
    // on a 960 high screen, y 100 with height 50 becomes 960 - 150 = 810 from the top.
    out.push_back({o.Name(),
                   label ? label->GetText() : "",
                   selectable->IsInteractable(),
                   {r.x, static_cast<float>(screenHeight) - (r.y + r.h), r.w, r.h},
                   &o,
                   nullptr});
  }
  for (Platform::Transform* child : o.transform().Children()) Collect(child->gameObject(), screenHeight, out);
}

// Tells whether an object is root or lies beneath it. A ray usually meets a button's label or
// image rather than the button, so hits are compared through this and not by equality.
bool Within(const GameObject* object, const GameObject* root) {
  for (const Platform::Transform* t = &object->transform(); t; t = t->Parent())
    if (&t->gameObject() == root) return true;
  return false;
}

// Holds the running app for the length of a script. The engine is optional because its settings
// are put together in the constructor's body; manager, player and follower are borrowed pointers,
// the last two null until the first autoplay.
class Runner {
 public:
  Runner(const Options& o, std::ostream& out) : options(o), out(out), user([] { return ShiftedNow(); }) {
    Platform::EngineConfig config;
    config.backend = Platform::Backend::Headless;
    config.width = o.width;
    config.height = o.height;
    config.audio = false;
    config.vsync = false;
    engine.emplace(config);
    // Installed before the manager is created, so that anything it reads through this clock while
    // booting is already the shifted time.
    General::TimeManager::SetClock([] { return ShiftedNow(); });
    Mahjong::MainManager::Options m;
    if (o.levelGiven) m.level.emplace(o.pack, o.map);
    // The lookup is dereferenced unchecked, so the language must be a code from the Languages
    // table; the --lang option accepts no other.
    if (!o.language.empty()) m.language = Mahjong::FindLanguage(o.language)->language;
    m.seed = o.seed;
    manager = &Mahjong::MainManager::Create(*engine, user, m);
    AddCheatsHook(*engine, *manager, o.cheats);
    engine->Step();
  }

  // Steps frames for `seconds` of game time or until done(); frames of a level-start deal do
  // not count (the deal runs against real time on its thread).
  template <typename Done>
  bool RunUntil(Done done, double seconds) {
    // Rounded up, so any time above zero steps at least one counted frame: 0.11 s at 0.02 s a
    // frame is 5.5, thus 6. With 0 seconds the condition is still tested once, at the end.
    const long long frames = static_cast<long long>(std::ceil(seconds / engine->Config().frameTime));
    for (long long i = 0; i < frames;) {
      // Tested before stepping, so a condition that already holds costs no frame.
      if (done()) return true;
      // Sampled before the step, so a frame is judged by the state it started in.
      const bool dealing = manager->WaitingForArt() || (manager->Flow() && manager->Flow()->Manager().Dealing());
      engine->Step();
      // A quit ends the wait early, with whatever the condition says by then.
      if (engine->QuitRequested()) return done();
      if (!dealing)
        ++i;
      else
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  std::vector<Element> Elements() {
    std::vector<Element> list;
    for (Platform::Canvas* canvas : engine->scene().Canvases())
      Collect(canvas->gameObject(), engine->ScreenHeight(), list);
    for (Element& e : list) {
      // Back to the engine's upward y, which the clip test and the raycast expect.
      const Platform::Vec2 up{e.rect.x + e.rect.w / 2,
                              static_cast<float>(engine->ScreenHeight()) - (e.rect.y + e.rect.h / 2)};
      const auto* rect = e.object->GetComponent<Platform::RectTransform>();
      if (rect->Clipped() && !rect->Clip().Contains(up)) continue;
      // A ray that meets nothing also leaves coveredBy null, so null alone does not prove that a
      // tap would land; Tappable asks for a real hit.
      const Platform::Graphic* hit = engine->ui().Raycast(up);
      if (hit && !Within(&hit->gameObject(), e.object)) e.coveredBy = hit;
    }
    return list;
  }

  // A tap, then the press-to-action delay of the buttons, so that the next command sees its result.
  void Tap(float x, float yDown) {
    // Takes y down from the top, as Elements reports it, and flips it for the input: 200 on a 960
    // high screen is injected at 760.
    engine->input().InjectTap({x, static_cast<float>(engine->ScreenHeight()) - yDown});
    engine->StepFrames(2);
    // The condition is never true, so this simply lets the full 0.1 s of game time pass.
    RunUntil([] { return false; }, 0.1);
  }

  // Some visible text of the screen holds `text`.
  bool Shows(const std::string& text) {
    bool found = false;
    // A std::function rather than auto, because the lambda has to call itself by name. The found
    // flag cuts the remaining walk short after the first match, which is a case-sensitive
    // substring test.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (found || !o.ActiveInHierarchy()) return;
      if (auto* t = o.GetComponent<Platform::Text>(); t && t->GetText().find(text) != std::string::npos) found = true;
      for (Platform::Transform* child : o.transform().Children()) walk(child->gameObject());
    };
    for (Platform::Canvas* canvas : engine->scene().Canvases()) walk(canvas->gameObject());
    return found;
  }

  // The centre of the visible, enabled element of that name (nothing over its centre).
  std::optional<Platform::Vec2> Tappable(const std::string& name) {
    // Several elements may share a name; the first one that would really take the tap wins. The
    // ray uses the upward y, while the centre returned keeps the downward y that Tap expects.
    for (const Element& e : Elements()) {
      if (e.name != name || !e.enabled) continue;
      const Platform::Vec2 centre{e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2};
      const Platform::Vec2 up{centre.x, static_cast<float>(engine->ScreenHeight()) - centre.y};
      const Platform::Graphic* hit = engine->ui().Raycast(up);
      if (hit && Within(&hit->gameObject(), e.object)) return centre;
    }
    return std::nullopt;
  }

  // Why no element of that name can be tapped, for the script's failure line.
  std::string Untappable(const std::string& name) {
    for (const Element& e : Elements())
      if (e.name == name && e.enabled && e.coveredBy) {
        // The top object of the canvas the cover belongs to: a popup's or a screen's name.
        const Platform::Transform* top = &e.coveredBy->transform();
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        // The climb stops one level below the root: for a cover at Canvas / Popup / Panel / Image
        // it names Popup. A cover directly under the canvas names itself.
        return fmt::format("{} is covered by {}", name, top->gameObject().Name());
      }
    return fmt::format("no visible, enabled element named {}", name);
  }

  // A control scrolled out of its list's window is first scrolled into it, as a player would.
  void Reveal(const std::string& name) {
    // Only the first element of that name that sits in a ScrollList is scrolled; finding none is
    // no error, since the tap that follows reports what is wrong.
    for (const Element& e : Elements()) {
      if (e.name != name) continue;
      auto* list = e.object->GetComponentInParent<Platform::ScrollList>();
      const auto* rect = e.object->GetComponent<Platform::RectTransform>();
      if (!list || !rect) continue;
      // A nonzero result is taken as movement, and two frames let the new positions settle before
      // they are read again.
      if (list->ScrollIntoView(*rect) != 0) engine->StepFrames(2);
      return;
    }
  }

  std::string Ui() {
    nlohmann::json j;
    j["screen"] = manager->ScreenName();
    j["popups"] = manager->PopupNames();
    j["elements"] = nlohmann::json::array();
    for (const Element& e : Elements())
      j["elements"].push_back(
          {{"name", e.name},
           {"text", e.text},
           {"enabled", e.enabled},
           {"covered", e.coveredBy != nullptr},
           {"rect", {std::lround(e.rect.x), std::lround(e.rect.y), std::lround(e.rect.w), std::lround(e.rect.h)}}});
    // Without indentation the JSON stays on one line, and line breaks inside texts are escaped,
    // which keeps to one answer line a command. Invalid UTF-8 is replaced instead of throwing.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // Runs one command; returns its answer, throws Failure.
  std::string Run(const std::string& command, std::istringstream& args) {
    if (command == "expect") {
      std::string name;
      double seconds = 10;
      if (!(args >> name)) throw Failure{"expect needs a screen or popup name"};
      // The time is optional: "expect X" has reached the end of the line and keeps 10, "expect X
      // 3" reads 3, and "expect X abc" fails.
      if (args >> std::ws; !args.eof() && !(args >> seconds)) throw Failure{"expect: bad number of seconds"};
      if (!RunUntil([&] { return manager->TopName() == name; }, seconds))
        throw Failure{fmt::format("expected {}, the top is {}", name, manager->TopName())};
      return "ok";
    }
    if (command == "tap") {
      std::string name;
      if (!(args >> name)) throw Failure{"tap needs an element name"};
      // An element still turning or fading in gets a moment to become tappable.
      std::optional<Platform::Vec2> centre;
      Reveal(name);
      // The condition stores its result in centre as it polls, so the position tapped is that of
      // the frame in which the element became tappable.
      RunUntil([&] { return (centre = Tappable(name)).has_value(); }, 2);
      if (!centre) throw Failure{Untappable(name)};
      Tap(centre->x, centre->y);
      return "ok";
    }
    if (command == "expect-text") {
      std::string text;
      // Takes the rest of the line, so the text may hold spaces, and trailing ones count. It
      // cannot hold a #, because RunScript has cut the line there.
      std::getline(args >> std::ws, text);
      if (text.empty()) throw Failure{"expect-text needs a text"};
      if (!RunUntil([&] { return Shows(text); }, 10))
        throw Failure{fmt::format("no text on screen holds \"{}\"", text)};
      return "ok";
    }
    if (command == "tap-at") {
      float x = 0, y = 0;
      if (!(args >> x >> y)) throw Failure{"tap-at needs X and Y"};
      Tap(x, y);
      return "ok";
    }
    if (command == "tap-hole") {
      int index = 0;
      if (!(args >> index) || index < 0 || index > 1) throw Failure{"tap-hole needs 0 or 1"};
      // May be null when no level flow exists; the condition below tests it first, so flow is used
      // only after the wait has succeeded.
      Mahjong::LevelFlow* flow = manager->Flow();
      // The hole of a step shows after its pause.
      const auto shown = [&] {
        return flow && flow->Tutorial().OverlayShown() && !flow->Tutorial().Overlay().GetHole(index).Empty();
      };
      if (!RunUntil(shown, 2)) throw Failure{fmt::format("the tutorial shows no hole {}", index)};
      const Platform::Hole& h = flow->Tutorial().Overlay().GetHole(index);
      const float w = static_cast<float>(engine->ScreenWidth()), ht = static_cast<float>(engine->ScreenHeight());
      // Hole edges are fractions of the screen with y upwards. Left 0.4, right 0.6, bottom 0.2 and
      // top 0.3 on 540x960 give a tap at x 270 and y (1 - 0.25) * 960 = 720.
      Tap((h.left + h.right) * 0.5f * w, (1 - (h.top + h.bottom) * 0.5f) * ht);
      return "ok";
    }
    if (command == "key") {
      std::string name;
      if (!(args >> name)) throw Failure{"key needs a key name"};
      const Platform::Key key = KeyNamed(name);
      if (key == Platform::Key::Unknown) throw Failure{fmt::format("unknown key {}", name)};
      // Press and release fall in separate frames, so that the press is seen as held for one step.
      engine->input().InjectKey(key, true);
      engine->Step();
      engine->input().InjectKey(key, false);
      engine->Step();
      return "ok";
    }
    if (command == "wait") {
      double seconds = 0;
      // Infinity has to be refused, because RunUntil turns the time into a whole number of frames.
      if (!(args >> seconds) || !std::isfinite(seconds) || seconds < 0) throw Failure{"wait needs seconds"};
      RunUntil([] { return false; }, seconds);
      return "ok";
    }
    if (command == "autoplay") {
      Mahjong::LevelFlow* flow = manager->Flow();
      if (!flow || manager->ScreenName() != "GamePlayScreen") throw Failure{"autoplay: no level in play"};
      // Created at the first autoplay and reused: later calls only switch the two components on
      // again.
      if (!player) {
        player = &engine->scene()
                      .CreateObject("Autoplayer")
                      .AddComponent<Mahjong::Autoplayer>(flow->Manager(), flow->Ui(), flow->Camera());
        follower =
            &engine->scene().CreateObject("TutorialFollower").AddComponent<Mahjong::TutorialFollower>(flow->Tutorial());
      }
      player->enabled = true;
      follower->SetEnabled(true);
      // Wins are compared with the count at the start, so an earlier win does not satisfy this
      // call.
      const int before = manager->Wins();
      const bool won = RunUntil([&] { return manager->Wins() > before; }, options.maxSeconds);
      // A note the win brings up (the first daily challenge's) is closed as a new player would.
      if (won) RunUntil([&] { return !flow->Tutorial().IsActive(); }, 10);
      // Switched off on success and failure alike, so that the commands after this one have the
      // game to themselves.
      player->enabled = false;
      follower->SetEnabled(false);
      if (!won) throw Failure{fmt::format("autoplay: not won within {} s of game time", options.maxSeconds)};
      return "ok";
    }
    if (command == "clock") {
      std::string amount;
      if (!(args >> amount) || amount.empty() || amount[0] != '+') throw Failure{"clock needs +SECONDS"};
      try {
        size_t used = 0;
        const long long s = std::stoll(amount.substr(1), &used);
        // Everything after the plus must be consumed: for "+5x" used is 1 while 2 characters
        // follow the plus, so it is refused, as is "+-5" for being negative. The exception lands
        // in the handler below, with the same message as a failed conversion.
        if (used != amount.size() - 1 || s < 0) throw std::invalid_argument("bad");
        clockOffset += s;
      } catch (const std::exception&) {
        throw Failure{"clock needs +SECONDS"};
      }
      // One frame lets the app notice the new time before the next command.
      engine->Step();
      return "ok";
    }
    if (command == "shot") {
      std::string file;
      if (!(args >> file)) throw Failure{"shot needs a file"};
      if (!engine->SaveScreenshot(file)) throw Failure{fmt::format("cannot write {}", file)};
      return "ok";
    }
    if (command == "ui") return Ui();
    if (command == "quit") {
      manager->Quit();
      engine->Step();
      // RunScript looks at this after printing the answer, so "quit" is still answered with "ok".
      quit = true;
      return "ok";
    }
    throw Failure{fmt::format("unknown command {}", command)};
  }

  bool quit = false;

 private:
  // A reference, so the options must outlive the runner.
  const Options& options;
  std::ostream& out;
  General::UserData user;
  std::optional<Platform::Engine> engine;
  Mahjong::MainManager* manager = nullptr;
  Mahjong::Autoplayer* player = nullptr;
  Mahjong::TutorialFollower* follower = nullptr;
};

}  // namespace

int RunScript(const Options& o, std::istream& in, std::ostream& out) {
  // The app boots here, before the first command is read.
  Runner runner(o, out);
  std::string line;
  // Blank and comment lines are counted too, so the number in a failure matches the script as
  // written, though such lines get no answer.
  for (int number = 1; std::getline(in, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) continue;
    try {
      // The flush matters to a program driving this through pipes, which waits for the answer
      // before it sends its next command.
      out << runner.Run(command, words) << std::endl;
    } catch (const Failure& f) {
      out << "line " << number << ": " << f.why << std::endl;
      return 1;
    }
    if (runner.quit) return 0;
  }
  return 0;
}

}  // namespace Lumora
