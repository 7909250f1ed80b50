// cBusMixer: output bus, sends and return buses.
#include "audio/BusMixer.h"

namespace WhorlMix {

// Moves this mixer to another bus and keeps whether it was attached. Detach must run before
// m_outputBus changes, because it finds both the old bus and the send targets through that
// pointer. A null bus leaves the mixer detached.
int32_t cBusMixer::SetOutputBus(cBusMixer* bus) {
    if (bus == m_outputBus) return 0;
    const bool wasAttached = m_attached;
    Detach();
    if (m_outputBus) m_outputBus->m_feeders.erase(this);
    m_outputBus = bus;
    if (bus) bus->m_feeders.insert(this);
    if (wasAttached && bus) {
        bus->AddInput(this);
        m_attached = true;  // the sends are not reconnected
    }
    return 0;
}

// Sends are joined only for levels other than 0. One that is already joined stays as it is, since
// AddSender refuses the duplicate.
int32_t cBusMixer::Attach() {
    if (!m_outputBus) return 2;  // the master bus mixer adds into nothing
    m_outputBus->AddInput(this);
    m_attached = true;
    for (int i = 0; i < kSendCount; ++i)
        if (m_sendLevels[i] != 0.0f) ConnectSend(i);
    return 0;
}

int32_t cBusMixer::Detach() {
    if (m_outputBus && m_attached) {
        m_outputBus->RemoveInput(this);
        DisconnectAllSends();
        m_attached = false;
    }
    return 0;
}

// Send i goes to return bus i of the output bus, so the target changes with the output bus and is
// null without one.
cBusMixer* cBusMixer::GetSendTarget(int index) const {
    return m_outputBus ? m_outputBus->GetReturnBus(index) : nullptr;
}

int32_t cBusMixer::ConnectSend(int index) {
    if (cBusMixer* target = GetSendTarget(index)) target->AddSender(index, this);
    return 0;
}

int32_t cBusMixer::DisconnectSend(int index) {
    if (cBusMixer* target = GetSendTarget(index)) target->RemoveSender(index, this);
    return 0;
}

int32_t cBusMixer::DisconnectAllSends() {
    if (!m_outputBus) return 0;
    for (int i = 0; i < kSendCount; ++i) DisconnectSend(i);
    return 0;
}

int32_t cBusMixer::SetReturnBus(int index, cBusMixer* bus) {
    if (index < 0 || index >= kSendCount) return 2;
    m_returnBuses[index] = bus;
    return 0;
}

int32_t cBusMixer::ClearReturnBus(int index) { return SetReturnBus(index, nullptr); }

cBusMixer* cBusMixer::GetReturnBus(int index) const {
    return index >= 0 && index < kSendCount ? m_returnBuses[index] : nullptr;
}

int32_t cBusMixer::AddSender(int index, cBusMixer* sender) {
    if (index < 0 || index >= kSendCount) return 2;
    // A duplicate returns 9 before the count rises, so m_sendTargets goes up once for each set
    // that takes the sender in.
    if (!m_senders[index].insert(sender).second) return 9;
    if (sender) ++sender->m_sendTargets;
    return 0;
}

int32_t cBusMixer::RemoveSender(int index, cBusMixer* sender) {
    if (index < 0 || index >= kSendCount) return 2;
    if (!m_senders[index].erase(sender)) return 2;
    if (sender && sender->m_sendTargets > 0) --sender->m_sendTargets;
    return 0;
}

int32_t cBusMixer::ClearReturnBuses() {
    for (int i = 0; i < kSendCount; ++i) {
        // The set is the record of whose counts to lower, so this loop must run before clear().
        for (cBusMixer* sender : m_senders[i])
            if (sender && sender->m_sendTargets > 0) --sender->m_sendTargets;
        m_senders[i].clear();
        m_returnBuses[i] = nullptr;
    }
    return 0;
}

int32_t cBusMixer::SetReturnNumber(int32_t number) {
    m_returnNumber = number;
    return 0;
}

}  // namespace WhorlMix
