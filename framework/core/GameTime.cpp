/*
 * Elapsed time is the total of finished runs plus the current one, and each reading passes through
 * Now(), where slow mode swaps in a counter shared by all clocks.
 */
#include "framework/core/GameTime.h"

#include <SDL.h>

#include "framework/core/Debug.h"

int GameTime::_slowFactor = 0;
uint32_t GameTime::_slowClock = 0;

GameTime::GameTime(int slowFactor) { _slowFactor = slowFactor; }

void GameTime::SetTestSlow(int factor) {
  _slowFactor = factor;
  if (factor != 0) _slowClock = Debug::Ticks();
}

uint32_t GameTime::Now() {
  if (_slowFactor == 0) return Debug::Ticks();
  SDL_Delay(static_cast<Uint32>(10 * _slowFactor - 9));
  return ++_slowClock;
}

void GameTime::Start() {
  if (_running) return;
  _start = Now();
  _running = true;
}

void GameTime::Stop() {
  if (!_running || !_pauseable) return;
  _accumulated += static_cast<int>(Now() - _start);
  _running = false;
}

bool GameTime::Stopped() { return !_running; }

int GameTime::Time() {
  const uint32_t t = Now();
  if (!_running) return _accumulated;
  // Unsigned sums survive a wrap of the tick count: 500 gathered, started at 1000, now 1200 gives
  // 700.
  return static_cast<int>(static_cast<uint32_t>(_accumulated) - _start + t);
}
