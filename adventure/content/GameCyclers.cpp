/*
 * Turns the end of a one-shot animation into a game event. The constructors pass the timing to
 * Cycler and keep pointers and flags for later; Done applies the effect and finishes with
 * Cycler::Done, so the effect is booked while the stock end is still to come. A missing owner
 * skips the owner's part, but a target that is merely hidden is hidden all the same. Taking a
 * target off the scene node, by contrast, needs the owner.
 */
#include "adventure/content/GameCyclers.h"

#include "adventure/app/HtmlActor.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/OwnedPtr.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/ResAnim.h"

namespace {

// The frame time of the game's one-shot animations.
constexpr int kGameFrameMs = 67;

// Hiding leaves the item where it is in the scene, unlike RemoveFromSceneNode; a null target is
// skipped.
void HideTarget(Item* target) {
    if (target) target->SetVisible(false);
}

}  // namespace

// Ten cels last 670 ms. A null actor and an actor without an animation both give 0, so callers
// cannot tell the two apart.
int PlayOnceDuration(const Actor* actor) {
    if (!actor) return 0;
    ResAnim* anim = actor->GetAnim();
    return anim ? anim->GetCels() * kGameFrameMs : 0;
}

// ---- SparkleCycler -------------------------------------------------------

SparkleCycler::SparkleCycler(int duration, Sparkle* sparkle, MinGameScript* owner)
    : Cycler(duration, std::wstring()), sparkle_(sparkle), owner_(owner) {}

void SparkleCycler::Done() {
    // The sparkle is this cycler's target: it is deleted after the update,
    // never here, since its modifier list is being walked.
    if (owner_) owner_->RemoveSenseSparkle(sparkle_);
    Cycler::Done();
}

// ---- myMarketingCycler ---------------------------------------------------

myMarketingCycler::myMarketingCycler(int duration, MinGameScript* owner, const ts::Point&)
    : Cycler(duration, std::wstring()), owner_(owner) {}

void myMarketingCycler::Done() {
    if (owner_) {
        // The page is marked as shown only when there is a web item; the target leaves the scene
        // node below in either case.
        if (HtmlActor* html = owner_->GetHtmlActor()) {
            html->SetVisible(true);
            html->SetEnabled(true);
            owner_->SetWebPageShown(true);
        }
        owner_->RemoveFromSceneNode(GetTarget());
    }
    Cycler::Done();
}

// ---- myCycler ------------------------------------------------------------

myCycler::myCycler(int duration, MinGameScript* owner, const ts::Point&)
    : Cycler(duration, std::wstring()), owner_(owner) {}

void myCycler::Done() {
    if (owner_) owner_->RemoveFromSceneNode(GetTarget());
    Cycler::Done();
}

// ---- myCoinCycler --------------------------------------------------------

myCoinCycler::myCoinCycler(int duration, int cycleType, MinGameScript* owner)
    : Cycler(duration, std::wstring(), cycleType, 1, std::wstring()), owner_(owner) {}

void myCoinCycler::Done() {
    HideTarget(GetTarget());
    Cycler::Done();
}

// ---- myCoinAnimCycler ----------------------------------------------------

myCoinAnimCycler::myCoinAnimCycler(int duration, const std::wstring& frames, int loops, MinGameScript* owner,
                                   int givesHint)
    : Cycler(duration, std::wstring(), 1, loops, frames), owner_(owner), givesHint_(givesHint != 0) {}

void myCoinAnimCycler::Done() {
    // Only a part made with a nonzero givesHint pays; the others just hide, so an award of several
    // parts pays once when one of them carries the flag.
    if (givesHint_ && owner_) owner_->PayCoinHint();
    HideTarget(GetTarget());
    Cycler::Done();
}

// ---- myCoinDelayCycler ---------------------------------------------------

myCoinDelayCycler::myCoinDelayCycler(int duration, int cycleType, MinGameScript* owner, const std::wstring& frames,
                                     bool last)
    : Cycler(duration, std::wstring(), cycleType, 1, frames), owner_(owner), last_(last) {}

void myCoinDelayCycler::Done() {
    // Reported at the end of every delay, not just the last; the owner tells them apart by the
    // flag.
    if (owner_) owner_->OnCoinDelayDone(last_);
    Cycler::Done();
}

// ---- myJournalPageCycler -------------------------------------------------

myJournalPageCycler::myJournalPageCycler(int duration, int cycleType, MinGameScript* owner)
    : Cycler(duration, std::wstring(), cycleType, 1, std::wstring()), owner_(owner) {}

void myJournalPageCycler::Done() {
    if (owner_) owner_->FinishJournalPageTurn();
    Cycler::Done();
}

// ---- mapRevealCycler -----------------------------------------------------

mapRevealCycler::mapRevealCycler(int duration, MinGameScript* owner)
    : Cycler(duration, std::wstring()), owner_(owner) {}

void mapRevealCycler::Done() {
    // The target is hidden even without an owner. The locations are placed before the map position
    // is set.
    HideTarget(GetTarget());
    if (owner_) {
        owner_->PlaceMapLocations();
        owner_->SetMapPosition();
    }
    Cycler::Done();
}

// ---- AdvCycler -----------------------------------------------------------

AdvCycler::AdvCycler(int duration, MinGameScript* owner) : Cycler(duration, std::wstring()), owner_(owner) {}

void AdvCycler::Done() {
    if (owner_) owner_->StartAdventureItemTimer();
    Cycler::Done();
}
