/*
 * Runs the designer's window: SDL events come in, an ImGui frame is built, and the board's picture
 * and the panels are drawn side by side. Each Frame sorts the waiting events into a BoardInput,
 * passes it to the screen, uploads the board into a streaming texture, draws the panels from a
 * cached texture where it can, and presents. Run repeats this at a limited pace. The SDL objects
 * belong to the window and are released in Close, which serves both the destructor and a
 * constructor that fails halfway.
 */
#include "EditorWindow.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "EditorUi.h"
#include "creator/ThumbnailDrawer.h"

namespace Mahjong {
namespace {

constexpr const char* UiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double FrameSeconds = 1.0 / 60.0;  // the pace of Run() at most

// SDL keeps one current error text, so call this right after the call that failed, before another
// SDL call can replace it.
std::runtime_error SdlError(const char* what) { return std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

}  // namespace

EditorWindow::EditorWindow(Options options) {
  if (options.batchLog) log_ = std::make_unique<LogBatch>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("SDL_Init");
  sdl_ = true;
  try {
    window_ = SDL_CreateWindow("Lumora level creator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw SdlError("SDL_CreateWindow");
    Uint32 flags = options.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && !options.softwareRenderer) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // A machine without a usable GPU driver still gets a window: when the accelerated renderer
    // fails, the software one is tried before giving up.
    if (!renderer_ && !options.softwareRenderer) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw SdlError("SDL_CreateRenderer");
    // SDL reads this hint when a texture is created, so it has to be set before the board's
    // texture for that one to be scaled smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The raster's own pixel layout: premultiplied, which an opaque picture does not see.
    board_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               EditorScene::BoardWidth, EditorScene::BoardHeight);
    if (!board_) throw SdlError("SDL_CreateTexture");
    SDL_SetTextureBlendMode(board_, SDL_BLENDMODE_NONE);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is fixed; nothing to remember
    // Opened once just to see that it exists, because ImGui asserts on a font file it cannot load.
    // Without the file ImGui falls back to its built-in font.
    if (SDL_RWops* f = SDL_RWFromFile(UiFont, "rb")) {
      SDL_RWclose(f);
      io.Fonts->AddFontFromFileTTF(UiFont, 15.0f);
    }
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    // Opaque: a see-through picker over the panels is hard to read.
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    style.Colors[ImGuiCol_PopupBg].w = 1.0f;
    style.DisabledAlpha = 0.35f;  // ImGui's 0.6 leaves a disabled button looking much like the others
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);

    options.screen.renderer = renderer_;
    screen_ = std::make_unique<LevelCreatorScreen>(options.screen);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so what was made so far
    // is released here before the exception goes on.
    Close();
    throw;
  }
}

EditorWindow::~EditorWindow() { Close(); }

// Releases things in the reverse order of their making: the screen and ImGui's backends need the
// renderer, textures go before their renderer, and the renderer before its window. The tests let
// it work on a half-built window, and clearing the members makes a second call harmless.
void EditorWindow::Close() {
  screen_.reset();  // its thumbnails are textures of the renderer
  if (imgui_) {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imgui_ = false;
  }
  if (panels_) SDL_DestroyTexture(panels_);
  if (board_) SDL_DestroyTexture(board_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdl_ = false;
  panels_ = nullptr;
  board_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

SDL_Rect EditorWindow::BoardRect() const {
  int w = Width, h = Height;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The board keeps its 9:16 shape and takes at most half the width. At 1280 x 800 it is min(640,
  // 450) = 450 wide and 800 high; at 800 x 800 it is 400 wide and 711 high, which leaves a strip
  // of 89 below it.
  const int bw = std::min(w / 2, h * EditorScene::BoardWidth / EditorScene::BoardHeight);
  return {0, 0, bw, bw * EditorScene::BoardHeight / EditorScene::BoardWidth};
}

Platform::Vec2 EditorWindow::ToBoard(int x, int y) const {
  const SDL_Rect r = BoardRect();
  const float sx = static_cast<float>(EditorScene::BoardWidth) / static_cast<float>(r.w);
  const float sy = static_cast<float>(EditorScene::BoardHeight) / static_cast<float>(r.h);
  // Takes the centre of the pixel, hence the half, and turns y to point up: with the board at 450
  // x 800, the top left pixel (0, 0) becomes (0.5, 799.5). Points outside the rectangle are not
  // clamped, so a drag that leaves the board gives coordinates beyond its edges.
  return {(static_cast<float>(x - r.x) + 0.5f) * sx,
          EditorScene::BoardHeight - (static_cast<float>(y - r.y) + 0.5f) * sy};
}

void EditorWindow::HandleEvent(const SDL_Event& e, BoardInput& input) {
  // ImGui sees each event first, whether or not the board uses it too.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  const SDL_Rect r = BoardRect();
  // While any popup is open the board takes no presses, wheel or keys, so a click meant for the
  // popup or for closing it does not also change the map.
  const bool popup = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  auto onBoard = [&](int x, int y) { return !popup && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; };
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      // With no pointer there is no hover, so the board does not go on marking the place where the
      // mouse left.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.reset();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!onBoard(e.button.x, e.button.y)) break;
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
      // A press carries the modifiers as they were at that event; several events may be handled in
      // one frame and the keys may change between them.
      input.presses.push_back(
          {ToBoard(e.button.x, e.button.y), e.button.button == SDL_BUTTON_RIGHT, alt_, ctrl_, shift_});
      if (e.button.button == SDL_BUTTON_LEFT) leftDown_ = true;
      break;
    case SDL_MOUSEMOTION:
      pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      // Only a left press that began on the board sets leftDown_. From then on moves and the
      // release are passed on wherever the pointer is, so a drag ends properly outside the board,
      // and a release that began on a panel is ignored.
      if (leftDown_) input.moves.push_back(ToBoard(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && leftDown_) {
        input.releases.push_back(ToBoard(e.button.x, e.button.y));
        leftDown_ = false;
      }
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      if (onBoard(x, y) && !io.WantCaptureMouse) input.wheel += static_cast<float>(e.wheel.y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Our own record of the modifiers: pushed events (scripted sessions) do not reach SDL's.
      const bool down = e.type == SDL_KEYDOWN;
      const Platform::Key key = Platform::KeyOf(e);
      // Recorded before the test for keyboard capture, so letting go of a modifier while a text
      // field has the focus does not leave it stuck.
      if (key == Platform::Key::LeftAlt) alt_ = down;
      if (key == Platform::Key::LeftCtrl) ctrl_ = down;
      if (key == Platform::Key::LeftShift) shift_ = down;
      if (down && key != Platform::Key::Unknown && !io.WantCaptureKeyboard && !popup) input.keys.push_back(key);
      break;
    }
    default: break;
  }
}

bool EditorWindow::Frame(float dt) {
  BoardInput input;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, input);
  // The state after all of this frame's events, unlike the modifiers stored with each press.
  input.ctrl = ctrl_;
  input.alt = alt_;
  if (pointer_) {
    const SDL_Rect r = BoardRect();
    const int x = static_cast<int>(pointer_->x), y = static_cast<int>(pointer_->y);
    const bool popup = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    if (!popup && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) input.hover = ToBoard(x, y);
  }

  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The pointer from the last event, in window points: the backend's own reading subtracts the
  // window's desktop place, which is stale after a move without a window manager (and unknown on an
  // offscreen display), so clicks landed where the window first was.
  if (pointer_) ImGui::GetIO().MousePos = {pointer_->x, pointer_->y};
  ImGui::NewFrame();
  // Clears the recorded button places before the panels are built; Where() then finds this frame's
  // buttons until the next frame.
  EditorUi::NewFrame();
  const SDL_Rect board = BoardRect();
  int w = Width, h = Height;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  screen_->Frame(input, dt, static_cast<float>(board.w), static_cast<float>(w - board.w), static_cast<float>(h));
  ImGui::Render();

  // Done after the screen has handled the frame, so the picture shows the effect of this frame's
  // input.
  UploadBoard();
  SDL_SetRenderDrawColor(renderer_, 24, 24, 28, 255);
  // The board and the panels cover the window but below a board that is shorter than it.
  if (board.h < h) {
    const SDL_Rect below{0, board.h, board.w, h - board.h};
    SDL_RenderFillRect(renderer_, &below);
  }
  SDL_RenderCopy(renderer_, board_, nullptr, &board);
  DrawPanels(board.w, w, h);
  // Read before presenting, because the back buffer's content is undefined afterwards.
  if (!pendingShot_.empty()) WriteShot();
  SDL_RenderPresent(renderer_);
  if (log_) log_->Flush();
  // A close request takes effect here, after the frame has been drawn in full.
  return !quit_;
}

void EditorWindow::UploadBoard() {
  void* pixels = nullptr;
  int pitch = 0;
  // If the lock fails the texture is left as it was and the frame shows the picture uploaded
  // before.
  if (SDL_LockTexture(board_, nullptr, &pixels, &pitch) != 0) return;
  screen_->CopyBoardPicture(pixels, pitch);
  SDL_UnlockTexture(board_);
}

// Draws ImGui's output, through a cache where possible: while the hash of the draw data stays the
// same, the panels cost one texture copy instead of a full redraw. The cache is passed over when
// something reaches over the board or the renderer cannot draw into textures.
void EditorWindow::DrawPanels(int boardWidth, int w, int h) {
  const ImDrawData* data = ImGui::GetDrawData();
  // FNV-1a over everything that decides the picture: vertices, indices and commands.
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const void* bytes, size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  };
  const uint64_t epoch = screen_->ThumbnailEpoch();  // a new thumbnail may reuse a texture's address
  mix(&epoch, sizeof(epoch));
  // Without render targets there is nothing to cache into, so this starts out false and the panels
  // are drawn directly.
  bool insidePanels = SDL_RenderTargetSupported(renderer_);
  // What lies left of the board's edge decides, not the clip rectangles: a window's frame is
  // clipped to the whole viewport. A panel's anti-aliased border reaches a pixel out.
  const float left = static_cast<float>(boardWidth) - 2.0f;
  for (int i = 0; i < data->CmdListsCount && insidePanels; ++i)
    for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
      if (v.pos.x < left) {
        insidePanels = false;
        break;
      }
  for (int i = 0; i < data->CmdListsCount; ++i) {
    const ImDrawList* list = data->CmdLists[i];
    mix(list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
    mix(list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      mix(&cmd.ClipRect, sizeof(cmd.ClipRect));
      mix(&cmd.TextureId, sizeof(cmd.TextureId));
      mix(&cmd.ElemCount, sizeof(cmd.ElemCount));
    }
  }
  // A popup may lie over the board, and the cached copy covers just the part right of it, so
  // everything is drawn straight to the window. Setting the hash to 0 has the cache filled again
  // once the panels are back on their own side.
  if (!insidePanels) {
    const SDL_Rect right{boardWidth, 0, w - boardWidth, h};
    SDL_RenderFillRect(renderer_, &right);
    ImGui_ImplSDLRenderer_RenderDrawData(const_cast<ImDrawData*>(data));
    panelsHash_ = 0;
    return;
  }
  // The texture is as large as the whole output, so a new window size needs a new one, and its
  // empty content needs the hash reset.
  if (!panels_ || panelsW_ != w || panelsH_ != h) {
    if (panels_) SDL_DestroyTexture(panels_);
    panels_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    panelsW_ = w;
    panelsH_ = h;
    panelsHash_ = 0;
    // No texture could be made: draw directly now and try again next frame.
    if (!panels_) {
      ImGui_ImplSDLRenderer_RenderDrawData(const_cast<ImDrawData*>(data));
      return;
    }
    SDL_SetTextureBlendMode(panels_, SDL_BLENDMODE_NONE);
  }
  if (hash != panelsHash_) {
    SDL_SetRenderTarget(renderer_, panels_);
    // Clears with the draw colour that Frame() has set, the same opaque dark grey as behind the
    // board.
    SDL_RenderClear(renderer_);
    ImGui_ImplSDLRenderer_RenderDrawData(const_cast<ImDrawData*>(data));
    // Drawing must go back to the window before the copy below, or the copy and what follows would
    // land in the texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    panelsHash_ = hash;
  }
  const SDL_Rect right{boardWidth, 0, w - boardWidth, h};
  // Source and target are the same rectangle because the texture uses the window's coordinates;
  // the board's side is left untouched.
  SDL_RenderCopy(renderer_, panels_, &right, &right);
}

// Reads the drawn frame back and writes it as a PNG. A failure is kept as text for ShotError()
// instead of thrown, so the frame still finishes, and the request is cleared either way, so it is
// tried once.
void EditorWindow::WriteShot() {
  shotError_.clear();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Image image(w, h);
  try {
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0)
      throw SdlError("SDL_RenderReadPixels");
    WritePng(image, pendingShot_);
  } catch (const std::exception& ex) {
    shotError_ = ex.what();
  }
  pendingShot_.clear();
}

void EditorWindow::Run() {
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (true) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Capped at a tenth of a second: after a stall of 2 seconds the scene moves on by 0.1 instead
    // of jumping.
    const float dt = static_cast<float>(std::min(static_cast<double>(now - last) / freq, 0.1));
    last = now;
    if (!Frame(dt)) break;
    // Without vsync (a virtual display, a driver that ignores it) frames would follow each
    // other as fast as they are drawn, a core busy for a still picture.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    // The wait is cut to whole milliseconds: a frame that took 5 ms leaves 11.67 and sleeps for
    // 11.
    if (spent < FrameSeconds) SDL_Delay(static_cast<Uint32>((FrameSeconds - spent) * 1000.0));
  }
  // Closing the window ends the loop while a job may still be running; it is waited for before
  // control returns to the caller.
  screen_->WaitForJob();
}

}  // namespace Mahjong
