// A headless engine with the sound and image catalogues, silent sound files and test pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_registry.h"
#include "engine/input/touch.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"

// The fixture owns the globals mySound, mySoundLoader and Image: a test may use them but must not
// delete them, and must not keep pointers into them past TearDown.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart. Tests within one process
    // share the path, so it is emptied before use.
    dir_ = std::filesystem::temp_directory_path() / ("grumbcar_ui_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sound");
    eng::RunOptions o;
    o.headless = true;
    o.resourceDir = dir_.string();
    o.docsDir = (dir_ / "docs").string();
    ASSERT_TRUE(eng::init(o));
    eng::audio::init();

    // This temporary catalogue is there for its list of names: a silent file must exist for each
    // before loadSounds runs on the real one.
    SoundCatalogue names(nullptr);
    for (const auto& [id, e] : names.soundList) writeSilence(dir_ / "sound" / (e.name + ".mp3"));
    mySound = new eng::SoundRegistry();
    mySoundLoader = new SoundCatalogue();
    mySoundLoader->loadSounds();

    Image = new ImageCatalogue();
    rect("btn", 50, 20, 6);  // fanye
    rect("btn_over", 50, 20);
    rect("calc_numBase", 30, 30, 3);  // button_2
    rect("calc_num3", 10, 20, 21);    // drawingMove
    rect("cell", 40, 40, 13);         // props_13
    rect("cell_over", 40, 40);
    for (int i = 1; i <= 3; ++i) rect("bar" + std::to_string(i), 20, 40);
    rect("bar_on", 24, 44);
  }

  void TearDown() override {
    // The engine stops while the catalogues still exist, and the pointers are nulled after
    // deletion so that none dangles between tests.
    eng::shutdown();
    delete Image;
    delete mySoundLoader;
    delete mySound;
    Image = nullptr;
    mySoundLoader = nullptr;
    mySound = nullptr;
    std::filesystem::remove_all(dir_);
  }

  // Writes straight into Image's table, so Image must exist, and a repeated key replaces the
  // earlier entry.
  static void rect(const std::string& key, double w, double h, std::optional<int> sound = {}) {
    ImageEntry e;
    e.type = ImageKind::ShapeRect;
    e.width = w;
    e.height = h;
    e.size = 6;
    e.tiedAudioId = sound;
    Image->namePathHashtable[key] = e;
  }

  // Whether the sound of this name is playing now (each lasts 900 ms).
  static bool sounding(const std::string& name) {
    // The channel number alone proves nothing, as another sound may have taken the channel since;
    // the sound on it must match too.
    const eng::SoundRegistry::Record* r = mySound->record(name);
    return r && r->channel && r->sound && eng::audio::channelInfo(*r->channel).sound == r->sound;
  }

  // MPEG-1 Layer III frames of silence, 900 ms.
  static void writeSilence(const std::filesystem::path& p) {
    // The header set below means 128 kbit/s at 32 kHz, so a frame takes 144 * 128000 / 32000 = 576
    // bytes and lasts 1152 / 32000 s = 36 ms; 25 of them make 900 ms.
    std::vector<char> d(576 * 25, 0);
    for (size_t at = 0; at < d.size(); at += 576) {
      d[at] = char(0xFF);
      d[at + 1] = char(0xFB);
      d[at + 2] = char(0x98);
      d[at + 3] = char(0xC0);
    }
    std::ofstream(p, std::ios::binary).write(d.data(), std::streamsize(d.size()));
  }

  static void touch(eng::Phase ph, double x, double y, int id = 1) {
    eng::injectTouch(ph, id, x, y);
  }

  std::filesystem::path dir_;
};
