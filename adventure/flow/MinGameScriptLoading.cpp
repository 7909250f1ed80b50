// The loading threads' starts on the main thread, the main loading run's
// resource groups and the loading screen's fade-out after a level load.
#include "adventure/app/LevelLoadingThread.h"
#include "adventure/app/LevelToLevelLoadingThread.h"
#include "adventure/app/LoadingFaders.h"
#include "adventure/app/MainLoadingThread.h"
#include "adventure/app/MinGame.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/Fader.h"
#include "scene/ProgressBar.h"
#include "scene/ResourceManager.h"

namespace {

// The fade-out that hands a level load back to the game, in ms.
constexpr int kLoadingFadeMs = 500;
constexpr int kLoadingCoinFadeMs = 50;
// The step the main loading run sets after its last group.
constexpr int kLoadingAfterGroupsStep = 29;

void LoadingFadeOut(Item* item, int duration) {
    if (item) item->AddModifier(new Fader(duration, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
}

// Starts `thread` as the owner's loading thread: the flag goes up first,
// so the main thread never sees the thread's work before the flag.  The game
// holds the start back to the end of a frame's update (MinGame).
template <typename ThreadT>
void LoadingStart(MinGameScript& owner, std::unique_ptr<ts::Thread>& field) {
    // A finished run leaves its object; it is joined and freed here.
    if (field) {
        if (owner.game) owner.game->CancelLoadingThreadStart(field.get());
        field->Stop();
    }
    field.reset();
    if (owner.game) owner.game->SetLoading(true);
    field = std::make_unique<ThreadT>(&owner);
    if (owner.game)
        owner.game->StartLoadingThread(field.get());
    else
        field->Start();
}

}  // namespace

const std::vector<MinGameScript::LoadingGroup>& MinGameScript::MainLoadingGroups() {
    static const std::vector<LoadingGroup> groups = {
        {0, L"xml/scripts/mainmenuScript.xml:mainmenuResources"},
        {0, L"xml/scripts/mapScript.xml:mapResources"},
        {0, L"xml/scripts/journalScript.xml:journalResources"},
        {0, L"xml/scripts/guiScript.xml:guiResources"},
        {0, L"xml/scripts/creditsScript.xml:creditsResources"},
        {0, L"xml/scripts/optionsScript.xml:optionsResources"},
        {0, L"xml/scripts/changePlayerScript.xml:changePlayerResources"},
        {0, L"xml/scripts/changePlayerNameScript.xml:changePlayerNameResources"},
        {0, L"xml/scripts/highScoresScript.xml:highScoresResources"},
        {1, L"xml/scripts/helpScript.xml:helpResources"},
        {2, L"xml/scripts/exitScript.xml:exitResources"},
        {3, L"xml/scripts/scoreScript.xml:scoreResources"},
        {4, L"xml/scripts/upgradeScript.xml:upgradeResources"},
        {5, L"xml/scripts/introScript.xml:introResources"},
        {6, L"xml/scripts/outroScript.xml:outroResources"},
        {7, L"xml/scripts/HOG_Screens/tajMahalGardens.xml:hogResources"},
        {8, L"xml/scripts/HOG_Screens/monkeyRuinsCity.xml:hogResources"},
        {9, L"xml/scripts/HOG_Screens/shangriLaValley.xml:hogResources"},
        {10, L"xml/scripts/HOG_Screens/angkorWatExt.xml:hogResources"},
        {11, L"xml/scripts/HOG_Screens/angkorWatInt.xml:hogResources"},
        {12, L"xml/scripts/HOG_Screens/phuket.xml:hogResources"},
        {13, L"xml/scripts/HOG_Screens/stoneAgeVillage.xml:hogResources"},
        {14, L"xml/scripts/HOG_Screens/ayersRockExt.xml:hogResources"},
        {15, L"xml/scripts/HOG_Screens/ayersRockInt.xml:hogResources"},
        {16, L"xml/scripts/HOG_Screens/chineseJunk.xml:hogResources"},
        {17, L"xml/scripts/HOG_Screens/shanghaiBackAlley.xml:hogResources"},
        {18, L"xml/scripts/HOG_Screens/greatWallOfChina.xml:hogResources"},
        {19, L"xml/scripts/HOG_Screens/vladivostok.xml:hogResources"},
        {20, L"xml/scripts/HOG_Screens/transSiberianExpress.xml:hogResources"},
        {21, L"xml/scripts/HOG_Screens/himejiCastle.xml:hogResources"},
        {22, L"xml/scripts/HOG_Screens/cavernOfTheTerracottaWarriors.xml:hogResources"},
        {23, L"xml/scripts/HOG_Screens/underwaterPyramidCityExt.xml:hogResources"},
        {24, L"xml/scripts/HOG_Screens/underwaterPyramidCityInt.xml:hogResources"},
        {25, L"xml/scripts/HOG_Screens/undergroundRuinsOfLemuria.xml:hogResources"},
        {26, L"xml/scripts/SS_Screens/train_1.xml:hogResources"},
        {27, L"xml/scripts/SS_Screens/boat_1.xml:hogResources"},
        {28, L"xml/scripts/SS_Screens/sky_1.xml:hogResources"},
    };
    return groups;
}

void MinGameScript::LoadMainResourceGroups() {
    for (const LoadingGroup& group : MainLoadingGroups()) {
        SetLoadingProgress(group.step);
        if (gResourceManager) gResourceManager->LoadDefinitionsFile(group.address);
    }
    SetLoadingProgress(kLoadingAfterGroupsStep);
}

bool MinGameScript::StartMainLoadingThread() {
    // Once per run: the persistent screens are built only once.
    if (mainLoadingThread) return false;
    LoadingStart<MainLoadingThread>(*this, mainLoadingThread);
    return true;
}

void MinGameScript::StartLevelLoadingThread() { LoadingStart<LevelLoadingThread>(*this, levelLoadingThread); }

void MinGameScript::StartLevelToLevelLoadingThread() {
    LoadingStart<LevelToLevelLoadingThread>(*this, levelToLevelLoadingThread);
}

void MinGameScript::StopLoadingThreads() {
    for (ts::Thread* thread : {mainLoadingThread.get(), levelLoadingThread.get(), levelToLevelLoadingThread.get()}) {
        if (!thread) continue;
        if (game) game->CancelLoadingThreadStart(thread);
        thread->Stop();
    }
}

void MinGameScript::StartLoadingFadeOut() {
    if (!game) return;
    if (ProgressBar* bar = game->GetLoadingBar())
        bar->AddModifier(new LoadingToIntroFader(kLoadingFadeMs, 0, this), static_cast<TimeShift*>(nullptr));
    else
        game->SetLoading(false);  // nothing would ever clear the flag
    LoadingFadeOut(game->GetLoadingCoin(), kLoadingCoinFadeMs);
    LoadingFadeOut(loadingLogo.get(), kLoadingFadeMs);
    LoadingFadeOut(game->GetLoadingBack(), kLoadingFadeMs);
    LoadingFadeOut(game->GetLoadingFrame(), kLoadingFadeMs);
}
