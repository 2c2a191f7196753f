// Renderer internals shared by the drawing code of the display tree (engine use only).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

struct Renderer {
  SDL_Renderer* sdl = nullptr;
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  std::unordered_map<std::string, Tex> files;           // by full path of the file read
  std::unordered_map<std::string, std::string> chosen;  // picture + variant -> file read
  struct PixTex {
    std::weak_ptr<PixelImage> img;
    Tex t;
    uint64_t version = 0;
    bool used = false;
  };
  std::unordered_map<const PixelImage*, PixTex> pixels;
  struct TextTex {
    Tex t;
    bool used = false;
  };
  std::unordered_map<std::string, TextTex> texts;
  // Geometry waiting to go to SDL in one call: same texture (or none) and blend.
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Texture* batchTex = nullptr;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
  ~Renderer();
};

// Where drawing goes: content -> device pixels of the current target, and the clip in force.
struct DrawState {
  float alpha = 1;
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};
};

// Draws an object whose local -> device transform is `toDevice`, under an inherited state.
void drawObject(Renderer& r, DisplayObject& o, const Affine& toDevice, const DrawState& st);
// Draws a group's children in order; `toDevice` is the group's own local -> device transform.
void drawChildren(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st);
// Groups with a mask come here instead of drawChildren (render/masked_group.cpp).
void drawMaskedGroup(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st);

// Sends the waiting geometry to SDL; call it before any direct SDL drawing, clip or target change.
void flushBatch(Renderer& r);

// The texture of a picture file, device variant first; nullptr when missing.
const Renderer::Tex* pictureTexture(Renderer& r, const std::string& path,
                                    const std::string& folder);
// The texture of in-memory pixels, uploaded again when their version changed.
const Renderer::Tex* pixelTexture(Renderer& r, const std::shared_ptr<PixelImage>& img);

}  // namespace eng
