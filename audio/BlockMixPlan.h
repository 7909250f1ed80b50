// cBlockMixPlan: how a bus mixer mixes one block, decided in one place from
// what surrounds the mixer.  Its inputs always mix unscaled into the
// mixer's own buffer, and the buffer is scaled afterwards: a bus mixer
// input ignores the gain it is handed, so a gain passed down would lose the
// volume of every bus that carries other mixers.  Then:
//
//  - clearing: the own buffer is cleared first and the inputs add into it,
//    unless the block's one active input writes the block whole
//    (cBusMixer::OneInputWritesTheBlock, a reader player's own source).
//  - one pass: when nothing else adds into the block (no return bus, no
//    sender, no effect plug-in: cBusMixer::HasReturnsOrSenders and the
//    effects chain), the block is scaled by volume and pan, measured and
//    added into the destination in one pass; the scaled block is written
//    back into the own buffer only while another mixer's sends read it
//    (the mixer is one of their senders).
//  - the full path otherwise: the block is scaled, the return buses mix
//    into it, each send's senders add their last scaled block times their
//    send level, the plug-ins process it, and it is measured and added.
//
// A plain value: made per block from the mixer's state, no allocation.
#pragma once

namespace WhorlMix {

struct cBlockMixPlan {
    bool clearFirst = true;      // the inputs add into a cleared buffer
    bool onePass = true;         // scaled, measured and added at once
    bool keepScaled = false;     // one pass: the scaled block stays for senders' readers

    // oneInputWrites: the block's one input writes it whole.  othersAdd:
    // return buses, senders or plug-ins add into or process the block.
    // readBySends: the mixer is a sender that other mixers read.
    static cBlockMixPlan Choose(bool oneInputWrites, bool othersAdd, bool readBySends);
};

}  // namespace WhorlMix
