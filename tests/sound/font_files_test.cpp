// The shipped fonts: each opens, has the glyphs its screen draws, renders ink, and carries its
// licence beside it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Opens each font of a small table through SDL_ttf and checks it at the size and with the text
// listed for it, then looks for its licence beside it. The fixture brackets each test with
// TTF_Init and TTF_Quit, so a font has to be closed before the test body ends. The tests share
// just the table and the folder, so a new font is covered by adding a row.
struct FontCase {
  const char* file;
  const char* licence;
  int size;
  const char* text;  // what the game writes with it
};

const FontCase kFonts[] = {
    {"nemo_nightmares.ttf", "nemo_nightmares.copyright", 48, "0123456789"},
    {"rounded_bold.ttf", "rounded_bold.copyright", 12, "0123456789/"},
    {"system.ttf", "system.copyright", 14, "Level - 0123456789 s t1 free_frame"},
};

std::filesystem::path fontDir() { return std::filesystem::path(GRUMBCAR_RES_DIR) / "fonts"; }

class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void TearDown() override { TTF_Quit(); }
};

TEST_F(FontFiles, OpenWithTheirGlyphsAndRenderInk) {
  for (const auto& f : kFonts) {
    SCOPED_TRACE(f.file);
    TTF_Font* font = TTF_OpenFont((fontDir() / f.file).string().c_str(), f.size);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const char* c = f.text; *c; ++c) {
      if (*c == ' ') continue;
      // The listed texts are plain ASCII, so one char is one whole code point and can be looked up
      // by itself.
      EXPECT_TRUE(TTF_GlyphIsProvided(font, static_cast<Uint16>(*c))) << *c;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, f.text, SDL_Color{0, 0, 0, 255});
    ASSERT_NE(s, nullptr) << TTF_GetError();
    // The bound is in integers: size 48 needs at least 36 rows, size 14 at least 10.
    EXPECT_GE(s->h, f.size * 3 / 4);
    // The loop below reads each pixel as one Uint32, which holds for a four-byte format alone.
    ASSERT_EQ(s->format->BytesPerPixel, 4u);
    long inked = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      // The pitch counts bytes and may include padding, so the row offset is added before the cast
      // to pixels.
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
        inked += a > 128;
      }
    }
    SDL_UnlockSurface(s);
    // More than a twentieth of the area must be over half opaque: a 200 x 40 surface needs over
    // 400 such pixels.
    EXPECT_GT(inked, static_cast<long>(s->w) * s->h / 20) << "glyphs drew almost nothing";
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
  }
}

TEST_F(FontFiles, EachFontShipsWithItsLicence) {
  for (const auto& f : kFonts) {
    SCOPED_TRACE(f.file);
    const auto licence = fontDir() / f.licence;
    ASSERT_TRUE(std::filesystem::exists(licence));
    EXPECT_GT(std::filesystem::file_size(licence), 200u);
  }
}

}  // namespace
