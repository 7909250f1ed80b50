// StandAloneGame: the jewel game's run as a program of its own, on the
// engine's main loop in a window of its own.  The program's main and the
// tests that play the program run the game through it.
#pragma once

class Jewel;

class StandAloneGame {
 public:
  // Runs the engine's main loop (Application::Execute) with the whole
  // command line until the game ends; returns the quit code.
  static int Run(Jewel& game, int argc, char** argv);
};
