// Texture pools, levels, locking, and every format drawn back.
#include "tests/platform/d3d8/DeviceFixture.h"

namespace {

// One texture format with a sample pixel: the bytes written through a lock, the colour they must
// draw as, and how far each channel may be off. The tolerance is 0 for formats with eight bits a
// channel and 2 where fewer bits have to be widened.
struct FormatCase {
  const char* name;
  D3DFORMAT format;
  int bytesPerPixel;
  std::vector<uint8_t> pixel;  // one pixel's bytes in memory
  uint32_t drawn;              // the colour it draws as (opaque background black)
  int tolerance;
};

// GoogleTest finds this by the argument's type and names the case in its messages. Without it the
// raw bytes of the struct would be printed. It has to stay in the same namespace as the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public DeviceTest, public ::testing::WithParamInterface<FormatCase> {};

// Bytes written through a lock come back unchanged, and the texture draws
// as the colour those bytes mean.
TEST_P(FormatTest, LockRoundTripAndDrawnColour) {
  const FormatCase& c = GetParam();
  Direct3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 3, 1, 0, c.format, D3DPOOL_MANAGED, &t), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // The pitch may be larger than a row of pixels but never smaller, so the loops below step rows
  // by Pitch and not by the width.
  ASSERT_GE(locked.Pitch, 4 * c.bytesPerPixel);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * c.bytesPerPixel, c.pixel.data(),
                  c.bytesPerPixel);
  ASSERT_EQ(t->UnlockRect(0), D3D_OK);

  ASSERT_EQ(t->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The last pixel, (3, 2), is the one a wrong pitch or a short copy would spoil first.
  const auto* last = static_cast<const uint8_t*>(locked.pBits) + 2 * locked.Pitch + 3 * c.bytesPerPixel;
  EXPECT_EQ(std::vector<uint8_t>(last, last + c.bytesPerPixel), c.pixel);
  t->UnlockRect(0);

  D3DSURFACE_DESC desc{};
  ASSERT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Format, c.format);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Height, 3u);

  // Blending and the alpha test are off so that alpha cannot hide the colour: the X8R8G8B8 case
  // writes 0 in its unused byte and must still draw opaque.
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 30, 30), c.drawn, c.tolerance));
  t->Release();
}

// Pixel bytes are listed in memory order, low byte first, so 0xF810 is written 0x10, 0xF8. Its
// blue, 16 of 31, widens to 0x84; in the four-bit format a digit repeats, so 8 becomes 0x88. The
// last argument turns each name into part of a test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(FormatCase{"A8R8G8B8", D3DFMT_A8R8G8B8, 4, {0x30, 0x60, 0x90, 0xff}, 0xff906030, 0},
                      FormatCase{"X8R8G8B8", D3DFMT_X8R8G8B8, 4, {0x30, 0x60, 0x90, 0x00}, 0xff906030, 0},
                      FormatCase{"R8G8B8", D3DFMT_R8G8B8, 3, {0x30, 0x60, 0x90}, 0xff906030, 0},
                      // R 31, G 0, B 16: 0xF810
                      FormatCase{"R5G6B5", D3DFMT_R5G6B5, 2, {0x10, 0xF8}, 0xffff0084, 2},
                      // A 15, R 8, G 4, B 15: 0xF84F
                      FormatCase{"A4R4G4B4", D3DFMT_A4R4G4B4, 2, {0x4F, 0xF8}, 0xff8844ff, 2},
                      // A 1, R 0, G 31, B 0: 0x83E0
                      FormatCase{"A1R5G5B5", D3DFMT_A1R5G5B5, 2, {0xE0, 0x83}, 0xff00ff00, 2},
                      // Alpha only: no colour.
                      FormatCase{"A8", D3DFMT_A8, 1, {0xff}, 0xff000000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Locking a rectangle gives a pointer to its top-left texel, with the pitch of the whole level.
// The offset is measured by locking the level again as a whole, which works only while a managed
// level's memory stays in place between locks.
TEST_F(DeviceTest, LockOfARectanglePointsIntoTheLevel) {
  Direct3DTexture8* t = MakeSolidTexture(8, 8, 0);
  D3DLOCKED_RECT whole, part;
  RECT r{2, 3, 5, 7};
  ASSERT_EQ(t->LockRect(0, &part, &r, 0), D3D_OK);
  *static_cast<uint32_t*>(part.pBits) = 0xdeadbeef;
  // A level is locked once at a time.
  EXPECT_EQ(t->LockRect(0, &whole, nullptr, 0), D3DERR_INVALIDCALL);
  // The refused second lock took nothing, so one unlock ends the first lock and another has
  // nothing left to end.
  t->UnlockRect(0);
  EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
  ASSERT_EQ(t->LockRect(0, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The rectangle starts at column 2, row 3: three rows of Pitch bytes and two texels of 4 bytes.
  EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits), 3 * whole.Pitch + 2 * 4);
  EXPECT_EQ(static_cast<uint32_t*>(whole.pBits)[3 * whole.Pitch / 4 + 2], 0xdeadbeefu);
  t->UnlockRect(0);

  // On the 8 x 8 level these are, in turn, past the right edge, left of the level, empty in width,
  // and with right before left.
  const RECT bad[] = {{0, 0, 9, 8}, {-1, 0, 4, 4}, {4, 4, 4, 6}, {6, 6, 2, 8}};
  for (const RECT& b : bad) {
    // Starts with a pointer and a pitch that are not zero, to show that a refused lock clears
    // both.
    D3DLOCKED_RECT failed{99, &failed};
    EXPECT_EQ(t->LockRect(0, &failed, &b, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(failed.pBits, nullptr);
    EXPECT_EQ(failed.Pitch, 0);
  }
  t->Release();
}

TEST_F(DeviceTest, MipLevelsHalveDownToOnePixel) {
  Direct3DTexture8* t = nullptr;
  // A level count of 0 asks for the whole chain. The longer side sets its length: 16, 8, 4, 2, 1
  // makes five levels, while the height reaches 1 at the third and stays there.
  ASSERT_EQ(device_->CreateTexture(16, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  ASSERT_EQ(t->GetLevelCount(), 5u);
  const UINT sizes[5][2] = {{16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (UINT i = 0; i < 5; ++i) {
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(t->GetLevelDesc(i, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, sizes[i][0]);
    EXPECT_EQ(desc.Height, sizes[i][1]);
  }
  D3DSURFACE_DESC desc{};
  // Valid levels are 0 to 4, so 5 is the first one refused.
  EXPECT_EQ(t->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
  Direct3DSurface8* level = nullptr;
  ASSERT_EQ(t->GetSurfaceLevel(2, &level), D3D_OK);
  level->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 4u);
  // The level surface keeps its texture alive.
  t->Release();
  EXPECT_EQ(level->GetDesc(&desc), D3D_OK);
  level->Release();
}

// What one pool and usage must answer at each step: creating, locking, then binding. When create
// is a failure the other two results are not looked at.
struct PoolCase {
  const char* name;
  DWORD usage;
  D3DPOOL pool;
  HRESULT create;
  HRESULT lock;
  HRESULT setTexture;
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class PoolTest : public DeviceTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolTest, PoolsDecideLockingAndDrawing) {
  const PoolCase& c = GetParam();
  Direct3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, c.usage, D3DFMT_A8R8G8B8, c.pool, &t), c.create);
  // There is no texture to lock or bind after a refused creation, so the test ends here.
  if (FAILED(c.create)) {
    EXPECT_EQ(t, nullptr);
    return;
  }
  D3DLOCKED_RECT locked;
  EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), c.lock);
  // Unlocked only after a successful lock, since a level that is not locked refuses the unlock.
  if (SUCCEEDED(c.lock)) t->UnlockRect(0);
  EXPECT_EQ(device_->SetTexture(0, t), c.setTexture);
  // The device keeps a reference to a bound texture, so it is unbound for the release below to be
  // the last.
  device_->SetTexture(0, nullptr);
  t->Release();
}

// The default pool can be locked only with the dynamic usage, and a render target there cannot be
// locked. Scratch textures can be locked but not bound, and a managed render target is refused
// when it is created.
INSTANTIATE_TEST_SUITE_P(
    Pools, PoolTest,
    ::testing::Values(PoolCase{"managed", 0, D3DPOOL_MANAGED, D3D_OK, D3D_OK, D3D_OK},
                      PoolCase{"default", 0, D3DPOOL_DEFAULT, D3D_OK, D3DERR_INVALIDCALL, D3D_OK},
                      PoolCase{"dynamic", D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, D3D_OK, D3D_OK, D3D_OK},
                      PoolCase{"render_target", D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK, D3DERR_INVALIDCALL,
                               D3D_OK},
                      PoolCase{"scratch", 0, D3DPOOL_SCRATCH, D3D_OK, D3D_OK, D3DERR_INVALIDCALL},
                      PoolCase{"managed_render_target", D3DUSAGE_RENDERTARGET, D3DPOOL_MANAGED, D3DERR_INVALIDCALL,
                               D3D_OK, D3D_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// Changing a texture after it was drawn shows the new pixels next time.
TEST_F(DeviceTest, RelockedTextureIsUploadedAgain) {
  Direct3DTexture8* t = MakeSolidTexture(4, 4, 0xffff0000);
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 8, 8), 0xffff0000, 0));
  D3DLOCKED_RECT locked;
  // D3DLOCK_NOOVERWRITE does not excuse the texture from a new upload: the texels written under it
  // must show in the next draw.
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, D3DLOCK_NOOVERWRITE), D3D_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = 0xff00ff00;
  t->UnlockRect(0);
  device_->BeginScene();
  DrawQuad(t, 0, 0, kWidth, kHeight);
  device_->EndScene();
  EXPECT_TRUE(ColorNear(At(Present(), 8, 8), 0xff00ff00, 0));
  t->Release();
}

// Only the part written since the last draw goes up again: two locked
// rectangles before one draw, then another, and every texel shows what its
// memory holds.  The texture is too large for a texture page, so it is
// drawn from its own GL texture (its top-left 8 x 8 texels, each 8 x 8 pixels).
TEST_F(DeviceTest, PartsWrittenThroughRectangleLocksAreAllUploaded) {
  constexpr UINT kSide = 256;
  Direct3DTexture8* t = MakeSolidTexture(kSide, kSide, 0xff000080u);
  // What the top-left 8 x 8 texels should hold, kept up to date by the write lambda and compared
  // by the drawing one.
  std::vector<uint32_t> want(64, 0xff000080u);
  // Fills a rectangle in the texture and in the expected copy. The locked pointer is already at
  // the rectangle's corner, so its top and left are subtracted there but not for the copy.
  // Rectangles must stay inside the 8 x 8 corner, because the copy has no room for more.
  auto write = [&](RECT r, uint32_t argb) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(t->LockRect(0, &locked, &r, 0), D3D_OK);
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) {
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + (y - r.top) * locked.Pitch + (x - r.left) * 4, &argb, 4);
        want[y * 8 + x] = argb;
      }
    t->UnlockRect(0);
  };
  auto drawAndCompare = [&](const char* when) {
    // In texture coordinates 8 of 256 texels are 0.03125, so the quad stretches just that corner
    // over the back buffer.
    const float part = 8.0f / kSide;
    QuadVertex quad[4] = {{0, 0, 0, 0xffffffffu, 0, 0},
                          {float(kWidth), 0, 0, 0xffffffffu, part, 0},
                          {0, float(kHeight), 0, 0xffffffffu, 0, part},
                          {float(kWidth), float(kHeight), 0, 0xffffffffu, part, part}};
    device_->BeginScene();
    device_->SetTexture(0, t);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)), D3D_OK);
    device_->EndScene();
    const std::vector<uint32_t> picture = Present();
    // Each texel is read 4 pixels into its 8 x 8 block, away from the edges to its neighbours.
    for (UINT y = 0; y < 8; ++y)
      for (UINT x = 0; x < 8; ++x)
        EXPECT_TRUE(ColorNear(At(picture, x * 8 + 4, y * 8 + 4), want[y * 8 + x], 0))
            << when << ": texel " << x << "," << y;
  };
  // The first draw puts the whole texture up, so later draws depend on the parts written since.
  drawAndCompare("at first");
  // Two texels in one corner and six in the other, with no draw between. If only the latest
  // rectangle were remembered, the red ones would still show blue.
  write(RECT{1, 1, 3, 2}, 0xffff0000u);
  write(RECT{5, 6, 8, 8}, 0xff00ff00u);
  drawAndCompare("two parts");
  // A single texel after a draw: it has to appear, and the parts uploaded before must remain.
  write(RECT{0, 7, 1, 8}, 0xffffffffu);
  drawAndCompare("a corner");
  t->Release();
}

}  // namespace
