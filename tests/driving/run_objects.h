// The run's named objects (store, sound registry and catalogue, game state), made in the game's
// context as start-up makes them, for tests that build their own run around a screen.
#pragma once

#include <memory>

#include "engine/audio/sound_registry.h"
#include "game/globals.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_list.h"

// Call before the screen metrics are set: a fresh context starts from the default metrics.
inline void openRunObjects() {
  GameContext& c = openGameContext();
  c.saveData = std::make_unique<SaveData>();
  c.sound = std::make_unique<eng::SoundRegistry>();
  c.soundLoader = std::make_unique<SoundCatalogue>();
  c.game = std::make_unique<GameState>();
  pointGlobalsIntoContext();
  mySoundLoader->loadSounds();
}

// The image catalogue comes last, once the store's lists are in place.
inline void openImageCatalogue() {
  gameContext().image = std::make_unique<ImageCatalogue>();
  pointGlobalsIntoContext();
}
