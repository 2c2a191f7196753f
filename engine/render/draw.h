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
  // Caches kept on display objects hold a weak reference to this, so they know their renderer.
  std::shared_ptr<int> token = std::make_shared<int>(0);
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    // Known when the picture is decoded: every texel opaque, or else which tiles of
    // kTile x kTile texels are clear, solid or mixed (with a texel's margin, which linear
    // sampling reaches), so a large picture's clear parts are not drawn and its solid ones not
    // blended.
    bool opaque = false;
    enum Tile : uint8_t { Clear, Mixed, Solid };
    int tilesX = 0, tilesY = 0;
    std::vector<Tile> tiles;
  };
  static constexpr int kTile = 32;
  // Pictures read from files, by full path. Any picture that is not one of the game's resources
  // (the documents folder's car pictures) goes after a frame that did not draw it, so pictures of
  // deleted and newly saved cars do not pile up over an afternoon; resources no frame drew stay
  // up to `idleResourceBytes`, least lately drawn going first, so screens left behind do not keep
  // all their pictures.
  struct FileTex {
    Tex t;
    bool resource = true;
    bool used = false;
    uint64_t drawnFrame = 0;  // the last frame that drew it
  };
  std::unordered_map<std::string, FileTex> files;
  uint64_t filesDropped = 0;  // counts the files' textures that went, so kept pointers look again
  uint64_t frame = 0;         // frames presented
  size_t idleResourceBytes = size_t(8) << 20;
  std::unordered_map<std::string, std::string> chosen;  // picture + variant -> file read
  struct PixTex {
    std::weak_ptr<PixelImage> img;
    Tex t;
    uint64_t version = 0;
    bool used = false;
  };
  std::unordered_map<const PixelImage*, PixTex> pixels;
  // One texture per text object, made again when its text, font or pixel size changes.
  struct TextTex {
    std::weak_ptr<DisplayObject> owner;
    std::string font, text;
    int px = 0;
    Tex t;
    bool used = false;
  };
  std::unordered_map<const DisplayObject*, TextTex> texts;
  // Masks as textures (white, luminance in alpha) for masking on the GPU.
  struct MaskTex {
    std::weak_ptr<Mask> mask;
    SDL_Texture* tex = nullptr;
    bool used = false;
  };
  std::unordered_map<const Mask*, MaskTex> masks;
  // Masked groups as last drawn, drawn again only when something in them changed.
  struct MaskedTex {
    std::weak_ptr<DisplayObject> owner;
    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0;
    bool gpu = false;
    uint64_t signature = 0;
    uint64_t head = 0;          // the signature's part that is not the children's
    SDL_Rect area{0, 0, 0, 0};  // where it was drawn; empty until it holds a drawing
    // Each child's digest and box on the target as last drawn, so that only what changed is
    // drawn again.
    std::vector<uint64_t> childDigests;
    std::vector<SDL_Rect> childBoxes;
    bool used = false;
  };
  std::unordered_map<const DisplayObject*, MaskedTex> masked;
  int customBlend = -1;   // whether SDL blends with composed modes here (-1: not asked yet)
  bool cpuMasks = false;  // masks weighed on the CPU even where the GPU could (tests compare)
  // Every draw sent whole and blended, even off the target or opaque (tests compare).
  bool drawAll = false;
  // SDL's software renderer draws an upright picture as a scaled copy that samples from the
  // copy's own corner, so a picture cut into tiles would not give the pixels of the whole.
  bool tiles = true;

  // Geometry waiting to go to SDL: one vertex array, draws grouped by texture and blend. A draw
  // may join an earlier group when nothing drawn in between overlaps it.
  struct Batch {
    SDL_Texture* tex = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // device box of what it draws
    std::vector<int> indices;
  };
  std::vector<SDL_Vertex> verts;
  std::vector<Batch> batches;
  size_t batchesUsed = 0;
  long drawCalls = 0;  // SDL draw calls made, for the frame report
  // The part of the current target that drawing reaches (its size within the clip in force): a
  // draw that misses it is not sent.
  SDL_Rect view{0, 0, 0, 0};
  // Pixels written to any target, blended and not: in the frame being drawn and the last one.
  struct Written {
    double blended = 0, plain = 0;
  };
  Written written, lastWritten;
  double screenPixels = 1;  // of the last frame's window
  // The window's clear, made only when the frame's first draw does not cover the window.
  struct Clear {
    bool pending = false, covered = false;
    SDL_Color color{0, 0, 0, 255};
    SDL_Rect visible{0, 0, 0, 0};
  };
  Clear clear;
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
// Counts `pixels` written by a draw that goes straight to SDL (clears, copies).
inline void countWritten(Renderer& r, double pixels, bool blended) {
  (blended ? r.written.blended : r.written.plain) += pixels;
}
// The target's size within `clip` (when given): what a draw can reach.
SDL_Rect reachOf(Renderer& r, const SDL_Rect* clip);
// Sends the waiting geometry to SDL; call it before any direct SDL drawing, clip or target change.
void flushBatch(Renderer& r);

// The texture of a picture file, device variant first; nullptr when missing.
const Renderer::Tex* pictureTexture(Renderer& r, const std::string& path,
                                    const std::string& folder);
// The texture of in-memory pixels, uploaded again (only the changed box where known) when their
// version changed.
const Renderer::Tex* pixelTexture(Renderer& r, const std::shared_ptr<PixelImage>& img);

// Whether this renderer draws with blend modes composed by SDL_ComposeCustomBlendMode.
bool supportsCustomBlend(Renderer& r);

}  // namespace eng
