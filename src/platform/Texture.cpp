#include "platform/Texture.h"

#include <SDL_render.h>

namespace Platform {

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<const int> backendLife)
    : handle_(handle), width_(width), height_(height), backendLife_(std::move(backendLife)) {}

Texture::~Texture() {
  if (handle_ && !backendLife_.expired()) SDL_DestroyTexture(handle_);
}

}  // namespace Platform
