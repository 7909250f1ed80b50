// The scrolling search scene's input: a button press over the passing
// layers (topmost first, scenery blocking, one find per layer) and the start
// of the layers' movement when the start dialog closes.
#include <algorithm>
#include <climits>
#include <cmath>

#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/InputEvent.h"
#include "shell/Random.h"

namespace {

// Scenery in front of an object blocks a press at any visible pixel when it
// is a pair's first item, but only where it is this opaque as a second item
// or a timed copy.
constexpr int kSecondItemBlockingAlpha = 180;
// A timed layer enters from this x (the screen's right edge and a margin).
constexpr int kTimedLayerEntryX = 810;
// The speeds are pixels per 50 ms step; D / 1000 is the speed.
constexpr int kScrollStepMs = 50;

bool IsPressable(const SSSItem* item) {
    return item && !item->flags[SSSItem::kFoundFlag] && !item->flags[SSSItem::kCollectedFlag];
}

bool IsSearchObject(const SSSItem& item) { return item.texts[SSSItem::kTypeText] == L"item"; }

void MarkFound(SSSItem* item) {
    if (!item) return;
    item->flags[SSSItem::kFoundFlag] = true;
    item->flags[SSSItem::kCollectedFlag] = true;
    item->SetVisible(false);
}

// A speed drawn from the layer's range, in thousandths: at least 1, so a
// layer with speeds below 0.001 never divides by zero.
int DrawLayerSpeed(const ScrollingLayerState& layer) {
    const int speed = ts::RandomRange(int(layer.speedMin * 1000.0f), int(layer.speedMax * 1000.0f));
    return std::max(speed, 1);
}

// distance * 50 / (speed / 1000), truncated into an int.
int StepDuration(int distance, int speed) {
    const double duration = (double(distance) * kScrollStepMs) / (double(speed) / 1000.0);
    if (!std::isfinite(duration)) return 0;
    if (duration >= double(INT_MAX)) return INT_MAX;
    if (duration <= double(INT_MIN)) return INT_MIN;
    return int(duration);
}

}  // namespace

void MinGameScript::HandleScrollingPress(InputEvent& event) { PressScrollingLayers(event.GetPoint(16)); }

void MinGameScript::PressScrollingLayers(const ts::Point& point) {
    if (GetState() != State::kScrollingScreen || scrollDialogOpen) return;
    for (size_t li = scrollingLayers.size(); li-- > 0;) {
        ScrollingLayerState* layer = scrollingLayers[li];
        if (!layer) continue;
        const bool timed = !layer->spawnTimes.empty();
        bool layerDone = false;
        for (size_t pi = layer->itemPairs.size(); pi-- > 0 && !layerDone;) {
            SSSItem* first = layer->itemPairs[pi].first.get();
            SSSItem* second = layer->itemPairs[pi].second.get();
            if (IsPressable(first) && first->GetAlphaAt(point) > 0) {
                if (!IsSearchObject(*first)) return;
                CountScrollingFind(first);
                MarkFound(first);
                MarkFound(second);
                // The object is found: its copies on their way across go
                // with it, so it is neither drawn nor found again.
                if (timed && pi < layer->spawnedCopies.size())
                    for (const std::unique_ptr<SSSItem>& each : layer->spawnedCopies[pi]) MarkFound(each.get());
                layerDone = true;
                continue;
            }
            if (timed) {
                if (pi >= layer->spawnedCopies.size()) continue;
                std::vector<std::unique_ptr<SSSItem>>& copies = layer->spawnedCopies[pi];
                for (size_t ci = copies.size(); ci-- > 0;) {
                    SSSItem* copy = copies[ci].get();
                    if (!IsPressable(copy)) continue;
                    const int alpha = copy->GetAlphaAt(point);
                    if (IsSearchObject(*copy)) {
                        if (alpha <= 0) continue;
                        CountScrollingFind(copy);
                        MarkFound(first);
                        MarkFound(copy);
                        for (const std::unique_ptr<SSSItem>& each : copies) MarkFound(each.get());
                        break;
                    }
                    if (alpha > kSecondItemBlockingAlpha) return;
                }
                continue;
            }
            if (!IsPressable(second)) continue;
            const int alpha = second->GetAlphaAt(point);
            if (IsSearchObject(*second)) {
                if (alpha <= 0) continue;
                CountScrollingFind(second);
                MarkFound(first);
                MarkFound(second);
                layerDone = true;
            } else if (alpha > kSecondItemBlockingAlpha) {
                return;
            }
        }
    }
}

void MinGameScript::StartScrollingLayers() {
    for (ScrollingLayerState* layer : scrollingLayers) {
        if (!layer || layer->itemPairs.empty()) continue;
        // The layer's right edge: the first item reaching furthest right.
        const SSSItem* widest = nullptr;
        int right = INT_MIN;
        for (const ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
            const SSSItem* item = pair.first.get();
            if (!item) continue;
            const int edge = item->GetPosition().x + item->GetWidth();
            if (!widest || edge > right) {
                widest = item;
                right = edge;
            }
        }
        if (!widest) continue;
        const int r = right;
        const int speed = DrawLayerSpeed(*layer);
        const int duration = StepDuration(r, speed);

        if (layer->spawnTimes.empty()) {
            // A continuous band: the two copies of each object follow each
            // other R apart.
            for (ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
                SSSItem* a = pair.first.get();
                SSSItem* b = pair.second.get();
                if (!a) continue;
                const ts::Point at = a->GetPosition();
                a->SetVisible(true);
                a->AddModifier(new SSSMoveTo(duration, this, ts::Point(at.x - r, at.y), a, r, false),
                               static_cast<TimeShift*>(nullptr));
                if (!b) continue;
                b->SetPosition(ts::Point(at.x + r, at.y));
                b->SetVisible(true);
                b->AddModifier(new SSSMoveTo(duration, this, at, b, r, true), static_cast<TimeShift*>(nullptr));
            }
            continue;
        }

        // A timed layer enters from the right: its left edge at x 810, and
        // each appearance moves the row of copies on by one step.
        const int speed2 = DrawLayerSpeed(*layer);
        layer->scrollTime = StepDuration(r + kTimedLayerEntryX, speed2);
        int left = 999999;
        for (const ScrollingLayerState::ItemPair& pair : layer->itemPairs)
            if (pair.first) left = std::min(left, pair.first->GetPosition().x);
        layer->scrollDistance = -kTimedLayerEntryX - r + left;
        for (ScrollingLayerState::ItemPair& pair : layer->itemPairs) {
            SSSItem* first = pair.first.get();
            if (!first) continue;
            const ts::Point at = first->GetPosition();
            const ts::Point moved(at.x - left + kTimedLayerEntryX, at.y);
            first->SetPosition(moved);
            first->homePoint = moved;
        }
    }
}
