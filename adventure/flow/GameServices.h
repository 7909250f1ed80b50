// The outside game-services library's awards interface, as the game flow
// reports awards through it.  The library does not exist on this platform,
// so MinGameScript::GameAPI stays null in the program and awards are only
// kept in the player's save; tests install a recording implementation.
#pragma once

class GameServices {
public:
    virtual ~GameServices() = default;
    // One award by its 8-bit id ("awardyourespecial", ...); the game always
    // passes 0 as the value and uses no answer.
    virtual void ReportAward(const char* awardId, int value) = 0;
};
