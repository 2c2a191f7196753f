# The tests that take more than a couple of seconds each in the sanitizer build, by test program, as
# gtest filters: they are labelled slow, every other test fast. The scenario, course and soak
# programs play the whole game, so all of theirs are slow.
set(GRUMBCAR_SLOW_TESTS_test_scenario "*")
set(GRUMBCAR_SLOW_TESTS_test_levels "*")
set(GRUMBCAR_SLOW_TESTS_test_soak "*")
set(GRUMBCAR_SLOW_TESTS_test_app_shell "GameContext.RunningTheGameTwiceStartsCleanAndFreesTheFirstRun")
set(GRUMBCAR_SLOW_TESTS_test_art
  "InterfaceArt.GeneratorRedrawsTheSameBytes:ArtEdges.NoDrawingTouchesTheEdgeOfItsPictureOrFrame")
set(GRUMBCAR_SLOW_TESTS_test_designer
  "Designer.ThreeSavesInOneSecondGiveThreeCarsWithTheirOwnFiles:Designer.SavedCarHoldsItsRimCellsWheelsAndStickersAndOpensLevelSelect")
set(GRUMBCAR_SLOW_TESTS_test_engine "Script.WaitsAddUpFromTheStart")
set(GRUMBCAR_SLOW_TESTS_test_physics "PhysicsTest.RandomShapesNeverStopTheWorld")
set(GRUMBCAR_SLOW_TESTS_test_sound
  "SoundGenerator.RegeneratesTheSameBytes:SoundFiles.StreamedLoopRepeatsSampleForSample")
set(GRUMBCAR_SLOW_TESTS_test_car_course "Car.ABodyNeverHasMoreCellsThanThePaintGridHolds")
