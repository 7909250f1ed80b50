// The contest's rules.  Depends on the animation and slider controls,
// ConfigFile (the registered font, colours), CastMemberTextImage and Canvas.
#include "match3/meta/CKX3ContestRulesDialog.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Rectangle.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"

namespace {

// Renders the whole rules text once into an image of its own and shows a part of it at a time. The
// constructor loads the text area first, because its width sets where the text wraps, and then
// draws the top of the text. ScrollText turns a slider percentage into a row offset and copies
// that window onto the area's picture.
constexpr const wchar_t* kRulesMessageSection = L"contest_rules_message";
constexpr int kRulesShadowAlpha = 128;

}  // namespace

CKX3ContestRulesDialog::CKX3ContestRulesDialog(ConfigFile* description, Cast* cast, DialogListener* listener)
    : CastMemberDialogResizable(description, cast, kDialogId, nullptr, listener) {
  SetName(L"CKX3ContestRulesDialog");
  if (description) {
    _textArea.Load(description, L"contest_rules_text_area");
    _textArea.AddTo(this);
    _slider.Load(description, L"contest_rules_text_slider");
    _slider.AddTo(this, _slider.GetID(), kTopPercent);

    // A registered font is not the dialog's, so the destructor leaves it alone.
    Font* font = ConfigFile::GetRegisteredFont(description->Value(kRulesMessageSection, L"RegisteredFont", L"").Text());
    const Color colour = description->ValueAsColor(kRulesMessageSection, L"col", Color{0, 0, 0, 255});
    const int width = _textArea.GetW();
    // Created with no cast, so nothing else deletes it; the destructor does.
    _textImage = new CastMemberTextImage(nullptr, L"", font, colour, 0, 0, 0, width, 0);
    _textImage->SetWrap(true);
    const int depth = ConfigFile::ToIntOrZero(static_cast<double>(description->Value(kRulesMessageSection, L"shadowdepth", 2.0)));
    _textImage->SetDropShadow(depth, depth, description->ValueAsColor(kRulesMessageSection, L"shadowcol", Color{0, 0, 0, 255}),
                              kRulesShadowAlpha);
    _textImage->Justify(ConfigFile::ToIntOrZero(static_cast<double>(description->Value(kRulesMessageSection, L"justify", 0.0))),
                        false);
    _textImage->SetUseAtAsLineBreak(true);
    _textImage->SetText(description->Value(kRulesMessageSection, L"str", L"NoDefault").Text(), false);
    // Draws the first window, before the slider has moved; the text must be set by now.
    ScrollText(kTopPercent);
  }
  Init(description, L"contest_rules_dialog");
}

CKX3ContestRulesDialog::~CKX3ContestRulesDialog() {
  delete _textImage;
  _textImage = nullptr;
}

void CKX3ContestRulesDialog::ScrollText(int percent) {
  Image* area = _textArea.GetImage();
  Canvas* target = area ? area->GetCanvas() : nullptr;
  Image* text = _textImage ? _textImage->GetImage() : nullptr;
  Canvas* source = text ? text->GetCanvas() : nullptr;
  // With either picture missing nothing is copied and _offset keeps its last value.
  if (!target || !source) return;
  // The area is the control's shown frame, the first of its picture.
  const int areaW = _textArea.GetW();
  const int areaH = _textArea.GetH();
  const int range = text->GetH() - areaH;
  // The scale is inverted, 100 being the top. For a text 500 rows high in an area of 200, range is
  // 300: 100 gives offset 0, 75 gives 75 and 0 gives 300. The product is taken in long long so
  // that it cannot overflow an int.
  int offset = static_cast<int>((static_cast<long long>(100 - percent) * range) / 100);
  // Catches a percentage above 100 as well as a text shorter than the area: 150 rows in 200 make
  // range -50, and the text stays at its top. A percentage below 0 ends at range instead.
  if (std::min(offset, range) < 0) {
    offset = 0;
  } else if (offset >= range) {
    offset = range;
  }
  _offset = offset;
  // The copy keeps inside the text: a text narrower or shorter than the
  // window fills only its own part of it.
  const auto w = static_cast<short>(std::min(areaW, text->GetW()));
  // With 150 rows in an area of 200, only 150 are copied, so the source rectangle does not run
  // past the text.
  const auto h = static_cast<short>(std::min(areaH, text->GetH() - offset));
  Fr::Rectangle to(0, 0, w, h);
  Fr::Rectangle from(0, static_cast<short>(offset), w, h);
  target->RawBlit(to, *source, from);
  RepaintAll(nullptr);
}
