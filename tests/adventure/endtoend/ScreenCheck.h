// What a person sees on a screen of the playthrough, checked on the item
// tree and the picture shown: text is not cut off at the screen's edges, a
// label's text lies inside the button or
// panel it is drawn on, text reads against what lies under it (the WCAG
// contrast ratio, at least 4.5), a search scene's picture covers the screen
// and no two places lay out their scenes' objects alike, no screen is mostly
// one flat colour, no dialog panel
// leaves another's edge peeking out from under it, and no part of the search scene's own HUD is left drawn on the main menu,
// the journal, the tally or the shop, nor its side panel on the menu, the
// tally or the shop.  Faults still waiting for
// their mend are listed in ScreenCheckKnownFaults.inc.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adventure/content/HogScreen.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/ResFont.h"
#include "scene/TextBlock.h"
#include "scene/TextLayout.h"
#include "scene/TypeIds.h"
#include "shell/ApplicationWin32.h"
#include "shell/Font.h"
#include "tests/support/FrontBuffer.h"

#include <gtest/gtest.h>

namespace screencheck {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kMinContrast = 4.5;
constexpr double kCoveredContrast = 1.1;

// WCAG relative luminance of an sRGB colour.
inline double Luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

inline double Contrast(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture's pixel as written by the front buffer (red in the low byte).
inline double PixelLuminance(const std::vector<uint32_t>& picture, int x, int y) {
    const uint32_t p = picture[size_t(y) * kWidth + size_t(x)];
    return Luminance(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff));
}

// The item and every parent are shown, fully enough to be read.
inline bool Shown(const Item* item) {
    for (const Item* up = item; up; up = up->GetParent()) {
        if (!up->IsVisible()) return false;
        if (auto* actor = dynamic_cast<const Actor*>(up); actor && actor->GetAlpha() < 200) return false;
    }
    return true;
}

// The tree in the order it is drawn: an item before its children, the
// children by rising priority (a stable order, as the drawing sorts them).
inline void Walk(Item* item, std::vector<Item*>& out) {
    if (!item) return;
    out.push_back(item);
    std::vector<Item*> children = item->GetChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const Item* a, const Item* b) { return a->GetPriority() < b->GetPriority(); });
    for (Item* child : children) Walk(child, out);
}

// The window a scrolled list shows its lines in: the parent of the nearest
// scroll item above the item (the scroll item draws its content clipped to
// it).  False for an item in no scrolled list.
inline bool ScrollWindow(const Item* item, ts::Rect& window) {
    for (const Item* up = item->GetParent(); up; up = up->GetParent())
        if (up->IsA(kTypeScrollItem) && up->GetParent()) {
            window = up->GetParent()->GetScreenRect();
            return true;
        }
    return false;
}

// The screen rectangle that the glyphs of a text block's lines take.
inline bool TextBox(const TextBlock& block, ts::Rect& box) {
    ResFont* font = block.GetFont();
    if (!font || block.GetLines().empty()) return false;
    const ts::Rect at = block.GetScreenRect();
    const int lineHeight = block.GetLineHeight();
    int y = block.GetVerticalOffset();
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
    for (const std::wstring& line : block.GetLines()) {
        const std::wstring plain = StripMarkup(line);
        int w = 0, h = 0;
        MeasureTextExtent(font, block.GetSpacing(), plain, &w, &h);
        if (w > 0 && plain.find_first_not_of(L' ') != std::wstring::npos) {
            const int width = block.GetWidth();
            const int offset = block.GetAlign() == 2 ? (width - w) / 2 : block.GetAlign() == 3 ? width - w : 0;
            left = std::min(left, at.x + offset);
            right = std::max(right, at.x + offset + w);
            top = std::min(top, at.y + y);
            bottom = std::max(bottom, at.y + y + std::max(h, 1));
        }
        y += lineHeight;
    }
    if (right <= left) return false;
    box = ts::Rect(left, top, right - left, bottom - top);
    return true;
}

inline bool Inside(const ts::Rect& inner, const ts::Rect& outer, int slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The button or panel the text is drawn on: the last shown picture drawn
// before the text that is opaque under the middle of its box.  Null for text
// on the art (that picture covers about the screen).  Small pictures (an
// icon, a check box) are not panels and are looked through; so is what lies
// under the topmost picture, however it animates: a panel drawn over a
// moving backdrop is the one the text is read on.
inline const Actor* PanelUnder(const std::vector<Item*>& items, const TextBlock& text, const ts::Rect& box) {
    const ts::Point middle(box.x + box.width / 2, box.y + box.height / 2);
    const auto at = std::find(items.begin(), items.end(), static_cast<const Item*>(&text));
    for (auto it = at; it != items.begin();) {
        auto* actor = dynamic_cast<const Actor*>(*--it);
        if (!actor || dynamic_cast<const TextBlock*>(actor) || !actor->GetSurface() || !Shown(actor)) continue;
        const ts::Rect r = actor->GetScreenRect();
        if (r.width < 24 || r.height < 16) continue;
        if (!r.Contains(middle) || !actor->IsOpaqueAt(middle)) continue;
        if (r.width >= kWidth - 40 || r.height >= kHeight - 40) return nullptr;
        return actor;
    }
    return nullptr;
}

// A dim overlay: a picture over about the whole screen, drawn partly
// through, under a box that asks for an answer; what it lies over is not
// to be read while it shows.
constexpr int kLeastDimAlpha = 100;
inline bool DimOverlay(const Actor* actor) {
    for (const Item* up = actor; up; up = up->GetParent())
        if (!up->IsVisible()) return false;
    const ts::Rect r = actor->GetScreenRect();
    return actor->GetAlpha() >= kLeastDimAlpha && r.width >= kWidth - 40 && r.height >= kHeight - 40;
}

// The shown picture-drawing actor drawn over the text's middle (a higher
// priority, opaque there), if any: a dialog or dim overlay of another
// screen when it is large, a panel hiding the text when it is small.
// A search list's cross-out stroke over a line is that line's found mark,
// drawn through it on purpose: it is not a cover.
inline const Actor* CoverOver(const std::vector<Item*>& items, const TextBlock& text, const ts::Rect& box,
                              const std::vector<const Item*>& marks) {
    const ts::Point middle(box.x + box.width / 2, box.y + box.height / 2);
    for (Item* item : items) {
        auto* actor = dynamic_cast<const Actor*>(item);
        if (!actor || actor == &text || dynamic_cast<const TextBlock*>(item) || !actor->GetSurface() ||
            (!Shown(actor) && !DimOverlay(actor)))
            continue;
        if (std::find(marks.begin(), marks.end(), item) != marks.end()) continue;
        if (actor->GetPriority() <= text.GetPriority() || actor->GetParent() != text.GetParent()) continue;
        if (!actor->GetScreenRect().Contains(middle) || !actor->IsOpaqueAt(middle)) continue;
        return actor;
    }
    return nullptr;
}

inline bool Large(const Actor& actor) {
    const ts::Rect r = actor.GetScreenRect();
    return long(r.width) * r.height >= long(kWidth) * kHeight / 4;
}

// Where each place's search scene lays out its objects, by location id, as
// the run has met them: two places whose objects stand in the same spots
// read as one scene opened from two places on the map.
inline std::map<int, std::vector<ts::Point>>& SceneLayouts() {
    static std::map<int, std::vector<ts::Point>> layouts;
    return layouts;
}

// The fault, if any, of the scene's layout against the other places met so
// far: three or more of its objects stand where another place's stood.
inline std::string SameLayoutFault(MinGameScript& s) {
    std::vector<ts::Point> spots;
    for (const auto& item : s.sceneItems)
        if (item && item->type == L"object") spots.push_back(item->position);
    if (spots.size() < 3) return std::string();
    auto& layouts = SceneLayouts();
    layouts[s.locationId] = spots;
    for (const auto& [location, others] : layouts) {
        if (location == s.locationId) continue;
        int same = 0;
        for (const ts::Point& a : spots)
            for (const ts::Point& b : others)
                if (std::abs(a.x - b.x) <= 8 && std::abs(a.y - b.y) <= 8) {
                    ++same;
                    break;
                }
        if (same >= 3)
            return "the search scene's objects stand where those of location " + std::to_string(location) +
                   " stood (" + std::to_string(same) + " of them)";
    }
    return std::string();
}

// A screen that is mostly one flat colour looks unfinished: a panel on
// black, a list on a plain fill.  The colour that covers more than this
// share of the picture, counted on colours rounded to 16 levels a channel
// (a gentle gradient or a painted backdrop spreads over many).
constexpr double kMaxFlatShare = 0.65;

// The share of the picture that its commonest rounded colour covers.
inline double FlatShare(const std::vector<uint32_t>& picture) {
    if (picture.empty()) return 0;
    std::vector<uint32_t> counts(4096, 0);
    for (uint32_t p : picture) ++counts[((p & 0xf0) << 4) | ((p >> 8) & 0xf0) | ((p >> 20) & 0x0f)];
    return double(*std::max_element(counts.begin(), counts.end())) / double(picture.size());
}

// The faults a person would see on this screen, one text each.
// The map's window, inside its frame's border: where its places show.
constexpr ts::Rect kMapWindow(165, 147, 774 - 165 + 1, 535 - 147 + 1);

inline std::vector<std::string> Faults(MinGameScript& s, const std::vector<uint32_t>& picture) {
    std::vector<std::string> faults;
    std::vector<Item*> items;
    Walk(&s, items);
    // A text is named by what it shows and, for the HUD's, by its part.
    const std::pair<const char*, const Item*> parts[] = {
        {"the jewel counter ", s.jewelCounter.get()},   {"the score display ", s.scoreDisplay.get()},
        {"the list's title ", s.inventoryTitle.get()},  {"the list's heading ", s.inventoryText1.get()},
        {"the items-left counter ", s.inventoryText2.get()}, {"the counter label ", s.counterText1.get()},
        {"the counter label ", s.counterText2.get()},   {"the counter label ", s.counterText4.get()}};
    auto named = [&](const TextBlock& t) {
        const std::wstring w = StripMarkup(t.GetText());
        std::string part;
        for (const auto& [name, item] : parts)
            if (item == &t) part = name;
        for (auto& line : s.searchListLines)
            if (line.get() == &t) part = "the search list's line ";
        return part + "\"" + std::string(w.begin(), w.end()) + "\"";  // the sample texts are ASCII
    };
    std::vector<const Item*> marks;
    for (auto& stroke : s.crossOutStrokes) marks.push_back(stroke.get());
    const bool onMap = s.GetState() == State::kMap;
    for (Item* item : items) {
        auto* text = dynamic_cast<TextBlock*>(item);
        if (!text || !Shown(text)) continue;
        ts::Rect box;
        if (!TextBox(*text, box)) continue;
        // The places' texts on the map scroll with it and are cut at the
        // map's window (its frame lies over the rest): a text astride the
        // window's edge is read where the window shows it.
        if (onMap && !Inside(box, kMapWindow, 0)) {
            ts::Rect shown = box;
            shown.Intersect(kMapWindow);
            if (!shown.IsEmpty()) box = shown;
        }
        // A line of a scrolled list is read where the list's window shows
        // it; scrolled wholly out of the window, nobody sees it.
        if (ts::Rect window; ScrollWindow(text, window)) {
            box.Intersect(window);
            if (box.IsEmpty()) continue;
        }
        const ts::Rect screen(0, 0, kWidth, kHeight);
        // Wholly beyond the screen's edges (a counter parked off screen
        // with its place): nobody sees it.  Partly beyond: cut off.
        if (box.x >= kWidth || box.y >= kHeight || box.x + box.width <= 0 || box.y + box.height <= 0) continue;
        if (!Inside(box, screen, 0)) {
            faults.push_back(named(*text) + " runs off the screen");
            continue;
        }
        // Text under another screen's dialog or dim overlay is not to be
        // read; text that a small panel hides is a fault.
        // The promotion's pop-up is a dialog over the map: what it hides is
        // not to be read either.
        if (const Actor* cover = CoverOver(items, *text, box, marks)) {
            if (!Large(*cover) && !(s.promoPopupOpen && cover == s.promoPopupBack.get()))
                faults.push_back(named(*text) + " is hidden behind a picture at " +
                                 std::to_string(cover->GetScreenRect().x) + "," +
                                 std::to_string(cover->GetScreenRect().y));
            continue;
        }
        if (const Actor* panel = PanelUnder(items, *text, box); panel && !Inside(box, panel->GetScreenRect(), 2))
            faults.push_back(named(*text) + " runs out of the button or panel under it");
        if (picture.size() != size_t(kWidth) * kHeight) continue;
        // What lies under the text: the picture just above and below the
        // box; the glyphs: the box's pixels that stand out most from it.
        // With an outline, the outline is what the glyphs stand on.
        ResFont* font = text->GetFont();
        const ts::Color ink = text->GetColor();
        const ts::Color outline = text->GetOutlineColor();
        if (font->GetFont() && font->GetFont()->GetOutlineSurface() && outline.a >= 128 &&
            Contrast(Luminance(ink.r, ink.g, ink.b), Luminance(outline.r, outline.g, outline.b)) >= kMinContrast)
            continue;
        std::vector<double> under;
        for (int x = box.x; x < box.x + box.width; ++x)
            for (int y : {box.y - 2, box.y + box.height + 1})
                if (y >= 0 && y < kHeight) under.push_back(PixelLuminance(picture, x, y));
        if (under.empty()) continue;
        std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
        const double back = under[under.size() / 2];
        std::vector<double> glyphs;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) glyphs.push_back(PixelLuminance(picture, x, y));
        // The 99.5th percentile of the distance: a glyph's own middle, not one
        // stray pixel of whatever else is drawn there.
        std::sort(glyphs.begin(), glyphs.end(),
                  [back](double a, double b) { return std::abs(a - back) < std::abs(b - back); });
        const double glyph = glyphs[glyphs.size() * 995 / 1000];
        const double ratio = Contrast(glyph, back);
        // No glyph stands out at all: another screen is drawn over the text.
        if (ratio < kCoveredContrast) continue;
        if (ratio < kMinContrast)
            faults.push_back(named(*text) + " has a contrast of " + std::to_string(ratio).substr(0, 4) +
                             " against what lies under it");
    }
    if (picture.size() == size_t(kWidth) * kHeight) {
        const double share = FlatShare(picture);
        if (share > kMaxFlatShare)
            faults.push_back("the screen is " + std::to_string(int(share * 100 + 0.5)) + "% one flat colour");
    }
    // A dialog panel drawn over another one nearly where it stands leaves
    // that one's edge peeking out beside it, as if two screens were drawn.
    std::vector<const Actor*> panels;
    for (Item* item : items) {
        auto* actor = dynamic_cast<const Actor*>(item);
        if (!actor || dynamic_cast<const TextBlock*>(item) || !actor->GetSurface() || !Shown(actor)) continue;
        const ts::Rect r = actor->GetScreenRect();
        if (r.width >= kWidth - 40 || r.height >= kHeight - 40) continue;
        if (long(r.width) * r.height < long(kWidth) * kHeight / 8) continue;
        const ts::Point middle(r.x + r.width / 2, r.y + r.height / 2);
        if (actor->IsOpaqueAt(middle)) panels.push_back(actor);
    }
    for (size_t i = 0; i < panels.size(); ++i)
        for (size_t j = i + 1; j < panels.size(); ++j) {
            const ts::Rect a = panels[i]->GetScreenRect(), b = panels[j]->GetScreenRect();
            const int edges[] = {a.x - b.x, a.y - b.y, (a.x + a.width) - (b.x + b.width),
                                 (a.y + a.height) - (b.y + b.height)};
            bool near = true, same = true;
            for (int d : edges) {
                near = near && std::abs(d) <= 16;
                same = same && d == 0;
            }
            if (near && !same)
                faults.push_back("a panel at " + std::to_string(a.x) + "," + std::to_string(a.y) +
                                 " peeks out from under the one at " + std::to_string(b.x) + "," + std::to_string(b.y));
        }
    // A search scene stands on its picture: one of its shown objects covers
    // the whole screen, so no object floats on black.
    if (s.GetState() == State::kSearchScene && !s.sceneItems.empty()) {
        bool covered = false;
        for (const auto& item : s.sceneItems) {
            if (!item || !Shown(item.get()) || !item->GetSurface()) continue;
            const ts::Rect r = item->GetScreenRect();
            covered = covered || (r.x <= 0 && r.y <= 0 && r.x + r.width >= kWidth && r.y + r.height >= kHeight);
        }
        if (!covered) faults.push_back("the search scene has no picture that covers the screen");
        if (std::string same = SameLayoutFault(s); !same.empty()) faults.push_back(same);
    }
    // The search scene's own HUD (its list, its counter labels, its side
    // buttons) belongs to the scene.  The main menu, the tally and the shop
    // show none of the game's side panel (the inventory paper and its tabs,
    // the clock, the hints, the score and the jewels): the tally and the
    // shop are screens of their own between levels.  The journal keeps
    // that panel and the way back to the map and the menu, never a button
    // that opens the journal itself.
    const int state = s.GetState();
    const bool menu = state == State::kMainMenu;
    const bool journal = state >= State::kJournal && state <= State::kJournalToMainMenu;
    const bool between = state == State::kScoreTally || state == State::kLeaveTally || state == State::kUpgradeShop;
    if (menu || journal || between) {
        std::vector<std::pair<const char*, Item*>> hud = {{"counterText1", s.counterText1.get()},
                                                          {"counterText2", s.counterText2.get()},
                                                          {"counterText4", s.counterText4.get()}};
        if (menu || between) {
            const std::pair<const char*, Item*> side[] = {
                {"inventoryBack", s.inventoryBack.get()},   {"inventoryTitle", s.inventoryTitle.get()},
                {"inventoryText1", s.inventoryText1.get()}, {"inventoryText2", s.inventoryText2.get()},
                {"jewelCounter", s.jewelCounter.get()},     {"scoreDisplay", s.scoreDisplay.get()},
                {"clockBack", s.clockBack.get()},           {"tabShardsButton", s.tabShardsButton.get()}};
            hud.insert(hud.end(), std::begin(side), std::end(side));
            for (const auto& hint : s.hintButtons) hud.push_back({"hint button", hint.get()});
        }
        for (const auto& [name, item] : hud)
            if (item && Shown(item)) faults.push_back(std::string("the search scene's ") + name + " is drawn here");
        for (auto& line : s.searchListLines)
            if (line && Shown(line.get())) faults.push_back("the search list is drawn here");
        std::vector<const wchar_t*> buttons = {L"sceneJournalButton"};
        if (!journal) buttons.insert(buttons.end(), {L"sceneMapButton", L"sceneMenuButton"});
        for (const wchar_t* button : buttons)
            if (Item* item = s.sceneNode ? s.sceneNode->FindItem(button) : nullptr; item && Shown(item))
                faults.push_back("the search scene's " + std::string(button, button + std::wcslen(button)) +
                                 " is drawn here");
    }
    return faults;
}

// A fault of the sample screens that is known and waits for a later mend:
// the step it shows on, a part of its text, and what it waits for.
struct KnownFault {
    const char* step;
    const char* text;
    const char* waitsFor;
};

// Kept short: a fault mended is taken off (the run says which no longer
// show), and a new one fails the playthrough.
inline const std::vector<KnownFault>& KnownFaults() {
    static const std::vector<KnownFault> known = {
#include "tests/adventure/endtoend/ScreenCheckKnownFaults.inc"
    };
    return known;
}

// What the run has checked and found, over all its steps.
struct CheckRecord {
    std::set<std::string> stepsChecked;
    std::set<std::pair<std::string, std::string>> reported;  // (step, fault) once each
    std::vector<char> knownSeen;
};

inline CheckRecord& Record() {
    static CheckRecord record;
    return record;
}

inline bool Matches(const KnownFault& known, const std::string& step, const std::string& fault) {
    if (std::string(known.step) != "*" && step != known.step) return false;
    // The text's parts, split at "*", in this order.
    size_t at = 0;
    std::string text = known.text;
    for (size_t from = 0; from <= text.size();) {
        const size_t star = std::min(text.find('*', from), text.size());
        const std::string part = text.substr(from, star - from);
        if ((at = fault.find(part, at)) == std::string::npos) return false;
        at += part.size();
        from = star + 1;
    }
    return true;
}

// The screen of a playthrough step, checked as it is shown.  A fault that
// is not in the known list fails the test (once per step and text); with
// KX_SCREEN_CHECK=report every fault is only written out.  A first look
// (lastLook false) reports nothing: it answers whether a fault not in the
// list shows, so that the step looks again once the screen has held still.
inline bool CheckShownScreen(MinGameScript& s, const char* step, bool lastLook) {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    const char* mode = std::getenv("KX_SCREEN_CHECK");
    const bool reportOnly = mode && std::string(mode) == "report";
    CheckRecord& record = Record();
    const auto& known = KnownFaults();
    record.knownSeen.resize(known.size(), 0);
    const std::vector<std::string> faults = Faults(s, picture);
    if (!lastLook) {
        for (const std::string& fault : faults) {
            bool listed = false;
            for (const KnownFault& k : known) listed = listed || Matches(k, step, fault);
            if (!listed) return true;
        }
        return false;
    }
    record.stepsChecked.insert(step);
    for (const std::string& fault : faults) {
        if (!record.reported.insert({step, fault}).second) continue;
        bool listed = false;
        for (size_t i = 0; i < known.size(); ++i)
            if (Matches(known[i], step, fault)) listed = true, record.knownSeen[i] = 1;
        if (reportOnly || listed)
            std::printf("screen check: step \"%s\": %s%s\n", step, fault.c_str(), listed ? " (known)" : "");
        else
            ADD_FAILURE() << "screen check: step \"" << step << "\": " << fault;
    }
    return false;
}

// After the run: a known fault of a step that was checked but no longer
// shows is written out, so that it is taken off the list.  (Written, not
// failed: a few faults show only in some frames of a fade.)
inline void CheckKnownFaultsStillShow() {
    CheckRecord& record = Record();
    const auto& known = KnownFaults();
    record.knownSeen.resize(known.size(), 0);
    for (size_t i = 0; i < known.size(); ++i)
        if (!record.knownSeen[i] && (std::string(known[i].step) == "*" || record.stepsChecked.count(known[i].step)))
            std::printf("screen check: the known fault \"%s\" of step \"%s\" no longer shows: take it off the list\n",
                        known[i].text, known[i].step);
}

}  // namespace screencheck
