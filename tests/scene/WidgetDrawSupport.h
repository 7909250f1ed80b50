// More shared pieces of the widget tests: a display that records what is
// filled, clipped and drawn (with the modulation colour and the translation
// of the world transform at that moment), animations whose cel draws land
// in that record, the recording sound system installed for a scope, and the
// posted records of one kind.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "scene/ResAnim.h"
#include "shell/Color.h"
#include "shell/Matrix4.h"
#include "shell/MemorySurface.h"
#include "tests/support/NullDisplay.h"

namespace widgettest {

struct DrawOp {
    std::string kind;  // "fill", "clip", "noclip" or "draw"
    ts::Rect rect;     // the filled or clip rectangle, or the destination
    ts::Rect source;   // draws: the source in the whole image
    int tag = 0;       // draws: the tag of the drawn image
    ts::Color color;   // the modulation colour
    int tx = 0;        // the world transform's translation
    int ty = 0;
};

class RecordingDisplay : public kxtest::NullDisplay {
public:
    void SetModulationColor(const ts::Color& c) override { color = c; }
    void SetModulationColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { color = ts::Color(r, g, b, a); }
    void SetBlendState(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { add = ts::Color(r, g, b, a); }
    void SetBlendMode(int mode) override { blendMode = mode; }
    void SetWorldTransform(const Matrix4& m) override { world = m; }
    void SetClipRect(const ts::Rect* rect) override {
        ops.push_back(rect ? Op("clip", *rect) : Op("noclip", ts::Rect()));
    }
    void FillRect(const ts::Rect& rect) override { ops.push_back(Op("fill", rect)); }

    DrawOp Op(const std::string& kind, const ts::Rect& rect) const {
        DrawOp op;
        op.kind = kind;
        op.rect = rect;
        op.color = color;
        op.tx = int(world.m[3][0]);
        op.ty = int(world.m[3][1]);
        return op;
    }
    std::vector<DrawOp> Only(const std::string& kind) const {
        std::vector<DrawOp> out;
        for (const DrawOp& op : ops)
            if (op.kind == kind) out.push_back(op);
        return out;
    }

    std::vector<DrawOp> ops;
    ts::Color color;
    ts::Color add;
    int blendMode = 0;
    Matrix4 world;
};

// A memory image whose draws are recorded by a RecordingDisplay.
class RecordingSurface : public ts::MemorySurface {
public:
    RecordingSurface(int width, int height, int tag) : ts::MemorySurface(width, height), tag_(tag) {
        // Every pixel opaque white, so hit tests find it.
        const ImageData& image = GetImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 4; ++x) image.data[size_t(y) * image.pitch + x] = 255;
    }
    void Draw(ts::Display* display, const ts::Rect* source, const ts::Rect& destination) override {
        auto* recording = dynamic_cast<RecordingDisplay*>(display);
        if (!recording) return;
        DrawOp op = recording->Op("draw", destination);
        op.source = source ? *source : ts::Rect(0, 0, GetWidth(), GetHeight());
        op.tag = tag_;
        recording->ops.push_back(op);
    }

private:
    int tag_;
};

// An animation of cels x loops cels, each cw x ch, drawn with the tag.
inline std::unique_ptr<ResAnim> MakeRecordingAnim(int cels, int loops, int cw, int ch, int tag = 1) {
    auto anim = std::make_unique<ResAnim>();
    anim->SetSurface(nullptr, RefPtr<ts::Surface>(new RecordingSurface(cels * cw, loops * ch, tag)), cels, loops);
    return anim;
}

inline bool SameRect(const ts::Rect& a, const ts::Rect& b) { return a == b; }

inline std::string RectText(const ts::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// The recording sound system installed as gSoundSystem while it lives.
class InstalledSounds : public RecordingSoundSystem {
public:
    InstalledSounds() : previous_(gSoundSystem) { gSoundSystem = this; }
    ~InstalledSounds() override { gSoundSystem = previous_; }

private:
    SoundSystem* previous_;
};

// The records of one kind.
inline std::vector<Posted> PostedOfKind(const PostedRecorder& recorder, int kind) {
    std::vector<Posted> out;
    for (const Posted& p : recorder.posted)
        if (p.kind == kind) out.push_back(p);
    return out;
}

}  // namespace widgettest
