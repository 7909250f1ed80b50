// The steps of a playthrough on the real loop: each waits, within a bound
// of frames, until its screen is there and has settled, then acts once
// (with input events only).  A step that does not come within its bound
// fails the run by its name and leaves the last picture as a PNG in the
// run's output folder; with a shots folder every step's screen is written
// there too, numbered in order.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/content/GameItems.h"
#include "adventure/content/MapItems.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/ScrollingLayerState.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "scene/Actor.h"
#include "scene/ResAnim.h"
#include "scene/TextBlock.h"
#include "scene/TypeIds.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

namespace playthrough {

struct Play {
    const char* name;
    int frameBound;  // frames the step may wait for its screen
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
    // A repeated step: it acts each time it is ready (the bound counts from
    // the last act) and is over once `until` holds; without one it acts once.
    std::function<bool(MinGameScript&)> until = nullptr;
};

// The picture last shown, written as a PNG; false when it cannot be.
inline bool WriteShownPicture(const std::filesystem::path& file) {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    if (picture.size() != 800u * 600u) return false;
    for (uint32_t& p : picture) p |= 0xff000000u;  // the front buffer's alpha is not the picture's
    std::vector<std::uint8_t> png;
    if (!ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(picture.data()), 800, 600, 800 * 4, png, nullptr))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

// A fade still runs on a large picture of the screen (a cover between two
// screens, a backdrop, a dialog's dim): a quarter of the screen or more,
// shown, with a fade that has not yet reached its end.  Until it has, the
// screen is not the one a person reads, however long the loop has taken.
inline bool LargeFadeRunning(const Item* item) {
    if (!item || !item->IsVisible()) return false;
    if (auto* actor = dynamic_cast<const Actor*>(item); actor && actor->GetSurface()) {
        const ts::Rect r = actor->GetScreenRect();
        if (long(r.width) * r.height >= 800L * 600L / 4 && actor->FindModifier(kTypeFader)) return true;
    }
    for (const Item* child : item->GetChildren())
        if (LargeFadeRunning(child)) return true;
    return false;
}

class Runner {
public:
    // Frames and game time a step's screen must hold still before the step
    // acts (the game's clock moves a frame's period a frame): the time
    // holds on a stepped clock, the frames on a real one that runs ahead of
    // the loop.  A frame is one update and one render of the loop.
    static constexpr int kSettleFrames = 4;
    static constexpr std::chrono::milliseconds kSettleTime{200};

    Runner(std::filesystem::path outputFolder, const char* shotsFolder)
        : outputFolder_(std::move(outputFolder)), shotsFolder_(shotsFolder ? shotsFolder : "") {}

    void Add(Play step) { steps_.push_back(std::move(step)); }

    // Called with each step's screen as it is ready, before the step acts.
    // A first look (lastLook false) that answers true asks for a second
    // look once the screen has held still for kRecheckTime more: a fade
    // still running is not yet the screen a person reads.
    std::function<bool(MinGameScript&, const char*, bool lastLook)> onScreen;
    static constexpr std::chrono::milliseconds kRecheckTime{700};

    void Frame(MinGameScript& s) {
        ++totalFrames_;
        if (statesSeen.empty() || statesSeen.back() != s.GetState()) statesSeen.push_back(s.GetState());
        if (Done() || failed_) return;
        Play& step = steps_[index_];
        if (step.until && step.until(s)) {
            Next(step.name);
            return;
        }
        const auto now = e2etest::GameClock::now();
        if (waited_ == 0) waitingSince_ = now;
        // The step's screen counts as there once the game has ended its
        // fades: a shot taken mid-fade would depend on the machine's speed.
        if (!step.ready(s) || LargeFadeRunning(&s)) {
            settle_ = 0;
            // The bound counts the frames without the step's screen; it is
            // never shorter than those frames at a display's 60 a second,
            // however fast the loop runs.
            if (++waited_ > step.frameBound && now - waitingSince_ > FramesAt60(step.frameBound)) Fail(s);
            return;
        }
        if (settle_++ == 0) readySince_ = now;
        if (settle_ < kSettleFrames || now - readySince_ < (secondLook_ ? kRecheckTime : kSettleTime)) return;
        settle_ = 0;
        waited_ = 0;
        if (onScreen && !secondLook_ && onScreen(s, step.name, false)) {
            secondLook_ = true;
            return;
        }
        if (onScreen) onScreen(s, step.name, true);
        secondLook_ = false;
        if (!step.until) Next(step.name);
        step.act(s);
        if (::testing::Test::HasFatalFailure()) Fail(s);
    }

    bool Done() const { return index_ >= steps_.size(); }
    bool Failed() const { return failed_; }
    int TotalFrames() const { return totalFrames_; }
    // The frames each finished step took, from the end of the step before,
    // one line a step: where a run spends its frames.
    std::string FrameTable() const {
        std::string table;
        for (const auto& [name, frames] : stepFrames_) table += "  " + std::to_string(frames) + "\t" + name + "\n";
        return table;
    }
    std::string Where() const {
        return std::string("stopped at step ") + std::to_string(index_ + 1) + " \"" +
               (Done() ? "" : steps_[index_].name) + "\"; states " + ::testing::PrintToString(statesSeen) +
               "; last picture " + lastPicture_.string();
    }

    std::vector<int> statesSeen;

private:
    // The step is over: its screen is written to the shots folder.
    void Next(const char* name) {
        if (!shotsFolder_.empty()) WriteShownPicture(shotsFolder_ / FileName(index_, name));
        stepFrames_.emplace_back(name, totalFrames_ - stepStart_);
        stepStart_ = totalFrames_;
        settle_ = 0;
        secondLook_ = false;
        waited_ = 0;
        ++index_;
    }

    static std::chrono::milliseconds FramesAt60(int frames) { return std::chrono::milliseconds(frames * 1000 / 60); }

    static std::string FileName(size_t index, const char* name) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu-", index + 1);
        std::string file = number;
        for (const char* c = name; *c; ++c) file += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
        return file + ".png";
    }

    void Fail(MinGameScript&) {
        failed_ = true;
        lastPicture_ = outputFolder_ / ("failed-" + FileName(index_, Done() ? "" : steps_[index_].name));
        WriteShownPicture(lastPicture_);
        ADD_FAILURE() << Where();
        ts::ApplicationWin32::GetInstance()->PostQuit();
    }

    std::vector<Play> steps_;
    std::filesystem::path outputFolder_;
    std::filesystem::path shotsFolder_;
    std::filesystem::path lastPicture_;
    size_t index_ = 0;
    int waited_ = 0;
    int settle_ = 0;
    bool secondLook_ = false;
    e2etest::GameClock::time_point readySince_;
    e2etest::GameClock::time_point waitingSince_;
    int totalFrames_ = 0;
    int stepStart_ = 0;
    std::vector<std::pair<std::string, int>> stepFrames_;
    bool failed_ = false;
};

// ---- steps a playthrough shares -------------------------------------------

// The index of the map's place of that name; -1 when the map has none.
inline int MapPlaceIndex(const MinGameScript& s, const wchar_t* name) {
    for (size_t i = 0; i < s.mapLocItems.size(); ++i)
        if (s.mapLocItems[i] && s.mapLocItems[i]->locationName == name) return static_cast<int>(i);
    return -1;
}

// A place on the map is clicked where it shows; one outside the map's
// window is first brought in by its arrow at the window's edge.  The step
// is over once the map fades to the place's scene or ride.
inline void TravelTo(Runner& run, const char* name, const wchar_t* location) {
    run.Add({name, 6000, [](MinGameScript& s) { return e2etest::InState(s, State::kMap) && s.mapReady; },
             [location](MinGameScript& s) {
                 const int index = MapPlaceIndex(s, location);
                 ASSERT_GE(index, 0) << "no such place on the map";
                 ASSERT_LT(size_t(index), s.mapItems.size());
                 const ts::Point c = e2etest::Centre(*s.mapItems[size_t(index)]);
                 if (c.x >= 175 && c.x <= 773 && c.y >= 157 && c.y <= 529) {
                     e2etest::ClickAt(c);
                 } else if (size_t(index) < s.mapArrows.size() && s.mapArrows[size_t(index)] &&
                            s.mapArrows[size_t(index)]->Item::IsVisible()) {
                     e2etest::ClickAt(e2etest::Centre(*s.mapArrows[size_t(index)]));
                 } else {
                     ADD_FAILURE() << "the place is neither in the map's window nor has an arrow";
                 }
             },
             [](MinGameScript& s) {
                 return s.GetState() == State::kMapToSearchScene || s.GetState() == State::kMapToScrolling;
             }});
}

// What a person takes from a ride's start panel: its title, and the
// picture of the one kind to click, empty when the title says any kind
// counts.
struct RidePanel {
    std::wstring title;
    std::wstring onlyPicture;
};
inline RidePanel ReadRidePanel(MinGameScript& s) {
    RidePanel panel;
    if (auto* title = dynamic_cast<TextBlock*>(s.dialogItem3.Get())) panel.title = title->GetText();
    if (panel.title.find(L"any") == std::wstring::npos) panel.onlyPicture = s.scrollingPictureName;
    return panel;
}

// A passing object of a ride that a person sees and can click: still in
// play, an object of the search, inside the vehicle's window, and drawn
// there with no scenery drawn over it, and, when `onlyPicture` is given,
// drawn with that picture.  Null when none is.
inline SSSItem* RideObjectOnScreen(MinGameScript& s, const std::wstring& onlyPicture = L"") {
    auto shown = [](SSSItem* item) {
        if (!item || !item->Item::IsVisible() || item->flags[SSSItem::kFoundFlag] ||
            item->flags[SSSItem::kCollectedFlag])
            return false;
        for (Item* up = item->GetParent(); up; up = up->GetParent())
            if (!up->Item::IsVisible()) return false;
        return true;
    };
    std::vector<SSSItem*> all;
    for (ScrollingLayerState* layer : s.scrollingLayers) {
        if (!layer) continue;
        for (auto& pair : layer->itemPairs) {
            all.push_back(pair.first.get());
            all.push_back(pair.second.get());
        }
        for (auto& copies : layer->spawnedCopies)
            for (auto& copy : copies) all.push_back(copy.get());
    }
    for (SSSItem* item : all) {
        if (!shown(item) || item->texts[SSSItem::kTypeText] != L"item") continue;
        if (!onlyPicture.empty() && (!item->GetAnim() || item->GetAnim()->GetId() != onlyPicture)) continue;
        const ts::Point c = e2etest::Centre(*item);
        if (c.x < 200 || c.x > 770 || c.y < 80 || c.y > 520 || !item->IsOpaqueAt(c)) continue;
        bool covered = false;
        for (SSSItem* other : all)
            if (other != item && shown(other) && other->texts[SSSItem::kTypeText] != L"item" &&
                other->GetPriority() > item->GetPriority() && other->IsOpaqueAt(c))
                covered = true;
        if (!covered) return item;
    }
    return nullptr;
}

// While the maker's promotion runs, its pop-up comes first on a game's
// first map: its OK puts it away, and the map's tip follows.  Over at once
// when the tip comes without it.
inline void PromotionPopUpPutAway(Runner& run) {
    run.Add({"the promotion's pop-up", 4000,
             [](MinGameScript& s) {
                 return e2etest::InState(s, State::kMap) && s.promoPopupOpen &&
                        e2etest::FindButton(&s, ClickId::kPromotionOk) && s.promoPopupButton->GetModifiers().empty();
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPromotionOk); },
             [](MinGameScript& s) { return e2etest::InState(s, State::kMap) && s.tutorialTipBusy; }});
}

// A new player from the main menu to the level's first map: Play, the
// name typed (letters only) and accepted, the journal's first spread left
// by its back button, the promotion's pop-up put away when it shows, the
// map's opening tip read and closed.
inline void NewPlayerToFirstMap(Runner& run, const std::string& name) {
    run.Add({"the main menu", 3000,
             [](MinGameScript& s) {
                 return e2etest::InState(s, State::kMainMenu) && e2etest::FindButton(&s, ClickId::kPlay);
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }});
    run.Add({"the name entry", 300,
             [](MinGameScript& s) {
                 return e2etest::InState(s, State::kNameEntry) && e2etest::FindButton(&s, ClickId::kNameAccept);
             },
             [name](MinGameScript&) {
                 for (char c : name) e2etest::PushText(std::string(1, c).c_str());
             }});
    const std::wstring typed = std::wstring(name.begin(), name.end()) + L"|";
    run.Add({"the name typed", 120,
             [typed](MinGameScript& s) {
                 auto* line = dynamic_cast<TextBlock*>(s.playerDialogItem2.get());
                 return line && line->GetText() == typed;
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kNameAccept); }});
    run.Add({"the level's journal", 1500,
             [](MinGameScript& s) {
                 TextBlock* page = s.journal.upperTexts[0];
                 return e2etest::InState(s, State::kJournal) && e2etest::FindButton(&s, ClickId::kJournalBack) &&
                        s.journalPage >= 2 && s.journalTurnTimer < 0 &&
                        (!s.journal.pageTurn || s.journal.pageTurn->GetModifiers().empty()) && page &&
                        page->GetModifiers().empty();
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kJournalBack); }});
    PromotionPopUpPutAway(run);
    run.Add({"the map's tip", 4000,
             [](MinGameScript& s) {
                 return e2etest::InState(s, State::kMap) && s.mapReady && s.tutorialTipBusy && !s.tipSuppressed &&
                        s.toolTipBack && s.toolTipBack->GetModifiers().empty();
             },
             [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kToolTipDone); }});
}

}  // namespace playthrough
