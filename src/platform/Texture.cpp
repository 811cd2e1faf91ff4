#include "platform/Texture.h"

#include <SDL_render.h>

namespace Platform {

namespace {
std::uint64_t nextId = 0;  // textures are made on the main thread only
}

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife,
                 std::vector<std::uint32_t> pixels)
    : id_(++nextId),
      handle_(handle),
      width_(width),
      height_(height),
      backendLife_(std::move(backendLife)),
      pixels_(std::move(pixels)) {}

Texture::~Texture() {
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
}

}  // namespace Platform
