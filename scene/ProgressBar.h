// An actor that draws a partly filled bar: the full image over the empty
// one, cut to the percentage (types 0 to 2), or one cel of the full
// animation picked by the percentage (type 3).  The percentage comes from
// the "percentage" attribute, from code, or from the value events of the
// slider whose click id is the bar's setting id.
#pragma once

#include "scene/Actor.h"

class ProgressBar : public Actor {
public:
    ProgressBar();
    ProgressBar(const ProgressBar& source) = default;
    ~ProgressBar() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeProgressBar || Actor::IsA(typeId); }
    // Cel 0 of loop 0 of the empty animation, else the item's own size.
    int GetHeight() const override;
    int GetWidth() const override;
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void Draw(const DrawContext& context) override;
    // Slider values (kind 26) of the setting id: d1 / 10 per cent.
    bool HandleEvent(InputEvent& event) override;

    virtual std::wstring GetEmptyAnimName() const;
    virtual std::wstring GetFullAnimName() const;
    virtual float GetPercentage() const { return percentage_; }
    virtual bool IsHorizontal() const { return horizontal_; }
    virtual int GetSettingID() const { return settingId_; }
    virtual void SetEmptyAnim(ResAnim* anim) { emptyAnim_ = anim; }
    virtual void SetEmptyAnimByName(const std::wstring& id);
    virtual void SetFullAnim(ResAnim* anim) { fullAnim_ = anim; }
    virtual void SetFullAnimByName(const std::wstring& id);
    // Not clamped: drawing cuts the full image to its own size.
    virtual void SetPercentage(float percentage) { percentage_ = percentage; }
    virtual void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    // 1, 2 or 3; anything else means 0.
    virtual void SetType(int type);
    virtual void SetSettingID(int id) { settingId_ = id; }
    virtual void SetBarCel(int cel) { barCel_ = cel; }

    int GetType() const { return barType_; }
    int GetBarCel() const { return barCel_; }
    // The cel type 3 shows for the percentage among `cels` cels.
    static int CelForPercentage(float percentage, int cels);

private:
    int barCel_ = 0;
    ResAnim* emptyAnim_ = nullptr;
    ResAnim* fullAnim_ = nullptr;
    bool horizontal_ = true;
    float percentage_ = 0.0f;
    int settingId_ = 0;
    int barType_ = 0;
};
