// The item that hosts the match-three jewel board: the scene's hosting item
// over "KestrelCross3.dll" (opened as libKestrelCross3.so beside the
// executable), with one sender per command the adventure gives the board,
// the filter of the input that reaches the board while it is played, and
// the game's answer to every host event the board reports.
//
// Depends on FrameworkGameItem and MinGameScript (its owner, which keeps it
// in boardHost from the first board to its own end).  Main thread only: the
// host events arrive inside the item's Update.
#pragma once

#include <string>

#include "scene/FrameworkGameItem.h"

class InputEvent;
class MinGameScript;

class KX3WrapperItem : public FrameworkGameItem {
public:
    explicit KX3WrapperItem(MinGameScript* owner);
    KX3WrapperItem(const KX3WrapperItem&) = delete;
    KX3WrapperItem& operator=(const KX3WrapperItem&) = delete;
    ~KX3WrapperItem() override = default;

    // The input filter: nothing while the board is not in play; the keys
    // the board uses (its cursor's) and not the adventure's own; the "t"
    // cheat; the pointer kept for the sparkles; a press is a free-gold click
    // while one is pending.
    bool HandleEvent(InputEvent& event) override;
    std::wstring GetLibraryName() override { return L"KestrelCross3.dll"; }
    void OnHostEvent(int event, intptr_t value1, intptr_t value2) override { ReceiveHostedEvent(event, value1, value2); }

    // The senders: each pushes exactly one user event.
    virtual void SendUpgradeLevel();
    virtual void SendFreeGoldClick(int x, int y);
    virtual void SendFreeGoldButton();
    // Clears `closing` after the event.
    virtual void SendPlayBoard(int a, int b);
    // A press at (1000, 1000) first (the board lets go of a pressed button),
    // then the event; sets `closing`.
    virtual void SendAbort();
    // The volumes times 100, or 0 and 0 to mute.
    virtual void SendVolumes(int sfx, int music);
    virtual void SendBoardOut();
    virtual void SendComplete();
    // The player's "Show tips": off, the board shows none of its own tips.
    virtual void SendShowTips(bool on);
    // The address of one long-lived wide string holding the name (the board
    // copies it when the event is pushed).
    virtual void SendPlayerName(const std::wstring& name);
    // The same press at (1000, 1000), then the event; `closing` unchanged.
    virtual void SendLeaveOnTimeout();

    // The game's answer to one host event; the values point to ints valid
    // during the call.  Nothing while `closing` is set.
    void ReceiveHostedEvent(int event, intptr_t value1, intptr_t value2);

    MinGameScript* owner = nullptr;
    bool firstOutcome = false;   // host event 664, consumed by 666
    bool secondOutcome = false;  // host event 665, consumed by 666
    bool closing = false;        // the board was aborted
    bool pickHeld = false;       // host events 1007 and 1008: a jewel of the board is picked
    bool notSetUp = false;       // host event 671, consumed by 666

private:
    // The press that lets the board release a pressed button.
    void PressOutside();
    // Whether a key goes to the board or stays with the adventure.
    bool KeyIsTheBoards(int key, bool down);
    // The board's play has ended: the clock stops, the skip button goes and
    // the GUI buttons are disabled.
    void EndOfPlay();
};
