// Start-up: from the engine's empty stage to the running game, in a fixed order.
#pragma once

// Runs once before the first frame.
void startGame();
// Registers every screen with the scene manager.
void registerScenes();
