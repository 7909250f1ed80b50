// JewelScript: the player's bonus counter at the end of a won contest
// round: made, fed the round's count and sent off to hand its count back.
#include "framework/core/Sound.h"
#include "framework/scene/Cast.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"

bool JewelScript::CreateBonusCounter(const std::wstring& plate, const std::wstring& digits, FrPoint at) {
  Cast* cast = GetCast();
  if (!cast || !_levels) return false;
  // An earlier counter stays its cast's; this one is the script's now.
  if (_bonusCounter) _bonusCounter->SetHost(nullptr);
  _bonusCounter = new BonusImage(false, &_bonusCounterHost, cast, _levels.get(), plate, digits, at.x, at.y);
  _bonusCountShown = 0;
  return true;
}

void JewelScript::ShowBonusCount(int count) {
  if (_bonusCounter && count > _bonusCountShown) _bonusCounter->AddToCount(count - _bonusCountShown);
  _bonusCountShown = count;
}

void JewelScript::StartBonusTransfer() {
  if (_bonusCounter) {
    _bonusCounter->StartTransfer();
  } else {
    // The counter went with its cast: the round has its count all the same.
    OnBonusPointsCounted(_bonusCount);
  }
}

// ---- the counter's view of the script -------------------------------------------------------

JewelScript::BonusCounterHost::~BonusCounterHost() {
  if (_script->_bonusCounter) _script->_bonusCounter->SetHost(nullptr);
}

void JewelScript::BonusCounterHost::PlayBonusSound(const std::wstring& name) { Sound::Play(name, nullptr, 0, 0); }

bool JewelScript::BonusCounterHost::IsBonusTournament() { return _script->IsTournamentMode(); }

int JewelScript::BonusCounterHost::GetBonusLevel() {
  return _script->_logic ? _script->_logic->GetLevelNumber() : 0;
}

void JewelScript::BonusCounterHost::OnBonusCounterReady(int state) { _script->OnBonusCounterReady(state); }

void JewelScript::BonusCounterHost::OnBonusPointsCounted(int points) { _script->OnBonusPointsCounted(points); }

void JewelScript::BonusCounterHost::SetBonusCounterDone(bool mini) {
  (mini ? _script->_opponentCounterSettled : _script->_playerCounterSettled) = true;
}

OpponentDisplay* JewelScript::BonusCounterHost::GetBonusPanel() { return _script->_opponentDisplay; }

BonusImage* JewelScript::BonusCounterHost::GetBonusCounter(bool mini) {
  return mini ? nullptr : _script->_bonusCounter;
}

void JewelScript::BonusCounterHost::ForgetBonusCounter(bool mini) {
  if (!mini) _script->_bonusCounter = nullptr;
}
