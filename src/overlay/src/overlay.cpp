// MvOverlay's core: construction and images, registration in the overlay list with its
// announcements, positions under scrolling and wrapping, depth, group and type, and placement.
#include "vantor/overlay.h"

#include <algorithm>
#include <vector>

#include "overlay_passes.h"
#include "overlay_scene_hooks.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay_scene.h"
#include "vantor/rgb_image.h"
#include "vantor/trace.h"

namespace VANTOR {

// The block lives for the process (a reset of the kernel's state fills it afresh), so it is looked
// up once; every position on the screen reads it.
LayerTables& Layers() {
  static LayerTables& tables = RoomState<LayerTables>();
  return tables;
}

// The list sorts through GetZPos and GetGroup, so neither key of a listed overlay may change in
// place; SetSortKey takes the overlay out first.
OverlayList& Overlays() {
  // Never destroyed, and not reset with the kernel: overlays leave it themselves.
  static auto* const list = new OverlayList({{{&MvOverlay::GetZPos, true}, {&MvOverlay::GetGroup, true}}});
  return *list;
}

}  // namespace VANTOR

// Holds bare pointers, so an overlay must be erased before it dies; UnregisterThis does that.
std::vector<MvOverlay*>& AttachedOverlays() {
  static auto* const attached = new std::vector<MvOverlay*>;  // like the overlay list: never destroyed
  return *attached;
}

namespace {

const int kRegistered = MvEvent::GenerateUniqueMessage();
const int kUnregistered = MvEvent::GenerateUniqueMessage();

// The first overlay of the program (or since a reset) sets the layer factors: (480 - z) / 480, so
// the front layer scrolls fully and layer 480 not at all.
void PrepareLayers() {
  VANTOR::LayerTables& layers = VANTOR::Layers();
  // The flag lives in the same block as the tables, so a kernel reset clears both and the next
  // overlay made fills the factors again.
  if (layers.initialized) return;
  const float step = 1.0f / 480.0f;
  // Layer 0 gets 1, layer 120 gets 360 / 480 = 0.75 and layer 480 gets 0.
  for (int z = 0; z < VANTOR::kLayers; ++z) layers.factor[z] = static_cast<float>(480 - z) * step;
  layers.initialized = true;
}

int LayerOffsetX(int z) { return VANTOR::Layers().offsetX[VANTOR::LayerOf(z)]; }
int LayerOffsetY(int z) { return VANTOR::Layers().offsetY[VANTOR::LayerOf(z)]; }

// The all-zero rectangle stands for the whole screen.
CRect Area(const CRect& r) {
  // All four sides must be zero: an empty rectangle elsewhere, such as (10, 10, 10, 10), is used
  // as given.
  const bool whole = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
  return whole ? CRect(0, 0, VANTOR::ScrXRes(), VANTOR::ScrYRes()) : r;
}

}  // namespace

int MvOverlay::RegisteredMessage() { return kRegistered; }
int MvOverlay::UnregisteredMessage() { return kUnregistered; }

MvOverlay::MvOverlay(int group) : group(group) {
  PrepareLayers();
  VANTOR::JoinScene();
  // The overlay listens to its own two lists; OnNotify recognises them by address and asks for a
  // redraw.
  static_cast<MvEvent&>(localTransforms).Notify(this, true);
  static_cast<MvEvent&>(localEffects).Notify(this, true);
}

MvOverlay::~MvOverlay() {
  // In a destructor virtual calls reach only this class's versions. A derived class whose own
  // UnregisterThis or OnNotify must still run has to unregister in its own destructor.
  if (IsRegistered()) UnregisterThis();
}

// --- Show and hide

void MvOverlay::Show() {
  if (initialized) MvSurface::Show();
  visible = true;
}

void MvOverlay::Hide() {
  if (initialized) MvSurface::Hide();
  visible = false;
}

// --- Images

void MvOverlay::Init(unsigned int w, unsigned int h, bool create) {
  // Giving a new image to a hidden overlay shows it. One hidden before its first image stays
  // hidden, because initialized is still false here.
  if (initialized && !IsVisible()) Show();
  if (create) MvSurface::Create(w, h);
  width = surfaceWidth = static_cast<int>(w);
  height = surfaceHeight = static_cast<int>(h);
  initialized = true;
}

namespace {

struct PictureSize {
  // The resolved path travels with the size, so the file that was measured is also the one loaded.
  MvString path;
  int w = 0;
  int h = 0;
};

PictureSize SizeOf(const char* file) {
  PictureSize p;
  p.path = VANTOR::GraphicsPath(CString(file ? file : ""));
  // Both sizes are reset on failure, so a half-filled pair never reaches Init.
  if (!GetImageDimensions(p.path, &p.w, &p.h)) p.w = p.h = 0;
  return p;
}

}  // namespace

void MvOverlay::Init(const char* file, bool useAlpha, bool keyOnPixel00) {
  const PictureSize picture = SizeOf(file);
  // The surface must exist at the picture's size before the copy fills it. An unreadable picture
  // still passes through here, as 0 x 0.
  Init(static_cast<unsigned>(picture.w), static_cast<unsigned>(picture.h), true);
  VANTOR::DebugTrace("CopyDIBToSurface:%s\n", picture.path.c_str());
  CopyDIBToSurface(picture.path, useAlpha, keyOnPixel00);
}

void MvOverlay::Init(const char* file, const char* maskFile, bool keyOnPixel00) {
  if (!maskFile) return;
  const PictureSize picture = SizeOf(file);
  Init(static_cast<unsigned>(picture.w), static_cast<unsigned>(picture.h), true);
  CopyDIBToSurface(picture.path, VANTOR::GraphicsPath(CString(maskFile)), keyOnPixel00);
}

void MvOverlay::InitFromRGBImage(const MvRGBImage& image, bool useAlpha, bool keyOnPixel00) {
  Init(static_cast<unsigned>(image.Width()), static_cast<unsigned>(image.Height()), true);
  VANTOR::DebugTrace("CopyRGBImageToSurface (%d, %d)\n", width, height);
  CopyRGBImageToSurface(image, useAlpha, keyOnPixel00);
}

void MvOverlay::InitFromRGBImage(const MvRGBImage& image, const char* maskFile, bool keyOnPixel00) {
  Init(static_cast<unsigned>(image.Width()), static_cast<unsigned>(image.Height()), true);
  // The mask name is handed on as given, without the GraphicsPath lookup that the picture-file
  // variant makes.
  CopyRGBImageToSurface(image, maskFile, keyOnPixel00);
}

void MvOverlay::Init(const MvOverlay& other) {
  struct Initialised {
    bool& flag;
    ~Initialised() { flag = true; }  // also when sharing the image throws
  } done{initialized};
  MvSurface::operator=(other);
  // Called on the base directly, so it runs whatever initialized says and skips any override of
  // Show.
  MvSurface::Show();
  visible = true;
  // The surface size is that of the whole sheet, while width and height are those of the part
  // shown; they differ once SetSubImage has picked a part.
  surfaceWidth = other.surfaceWidth;
  surfaceHeight = other.surfaceHeight;
  subImage.right = other.subImage.right;
  subImage.bottom = other.subImage.bottom;
  width = other.width;
  height = other.height;
}

void MvOverlay::OnRestore(bool) { ForceRedraw(); }

void MvOverlay::OnNotify(MvEvent* source, int) {
  // Announcements from other overlays arrive here too and are ignored. An override must call this
  // version to keep the redraw on list changes.
  if (source == static_cast<MvEvent*>(&localTransforms) || source == static_cast<MvEvent*>(&localEffects)) {
    ForceRedraw();
  }
}

// --- Registration

void MvOverlay::RegisterThis() {
  if (IsRegistered()) return;
  Announce(kRegistered);
  VANTOR::Overlays().Insert(this);
  registered = true;
  OverlayPasses::Registered(*this);
  ForceRedraw();
}

void MvOverlay::UnregisterThis() {
  if (!IsRegistered()) return;
  // Announced while still listed and registered; Announce skips the overlay itself.
  Announce(kUnregistered);
  VANTOR::Overlays().Remove(this);
  std::vector<MvOverlay*>& attached = AttachedOverlays();
  if (const auto at = std::find(attached.begin(), attached.end(), this); at != attached.end()) attached.erase(at);
  registered = false;
}

void MvOverlay::MarkAttached() {
  // The flag is never cleared, so the push below happens at most once in an overlay's life.
  if (mayHaveAttachments) return;
  mayHaveAttachments = true;
  if (registered && plainClass) AttachedOverlays().push_back(this);  // others are in it already
}

MvRegion& MvOverlay::ClipRegion() {
  MarkAttached();  // whatever the caller does with the region
  return clipRegion;
}

// Every other listed overlay hears of this one, and this one of each, head to tail.
void MvOverlay::Announce(int code) {
  // An overlay without a type joins and leaves silently.
  if (type.IsEmpty()) return;
  const VANTOR::OverlayList& list = VANTOR::Overlays();
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    MvOverlay* other = list.GetNext(pos);
    if (other == this) continue;
    static_cast<MvEvent*>(other)->OnNotify(static_cast<MvEvent*>(this), code);
    static_cast<MvEvent*>(this)->OnNotify(static_cast<MvEvent*>(other), code);
  }
}

// --- Position

int MvOverlay::ScreenX() const {
  // Added in 64 bits, since a position near the int limits plus an offset could overflow. World x
  // 500 with layer offset -40 shows at 460.
  return scrollingEnabled ? ClampToInt(static_cast<long long>(worldX) + LayerOffsetX(zPos)) : worldX;
}
int MvOverlay::ScreenY() const {
  return scrollingEnabled ? ClampToInt(static_cast<long long>(worldY) + LayerOffsetY(zPos)) : worldY;
}

void MvOverlay::SetScreenPos(int x, int y) {
  // Without scrolling, worldX and worldY hold the screen position itself, with no layer offset and
  // no wrapping.
  if (!scrollingEnabled) {
    worldX = x;
    worldY = y;
    ForceRedraw();
    return;
  }
  const int wrap = VANTOR::WrapWidth();
  if (const int direction = wrap == -1 ? 0 : WrapDirection(x, width, wrap); direction != 0) {
    // Only the wrap jump is passed on, not the ordinary move. With a wrap width of 1000 and
    // direction -1, x 1010 becomes 10 and the attachments shift by -1000.
    OnTranslate(static_cast<float>(direction * wrap), 0);
    x += direction * wrap;
  }
  // The inverse of ScreenX: screen x 460 with layer offset -40 is stored as 500.
  worldX = ClampToInt(static_cast<long long>(x) - LayerOffsetX(zPos));
  worldY = ClampToInt(static_cast<long long>(y) - LayerOffsetY(zPos));
  ForceRedraw();
}

void MvOverlay::SetWorldPos(int x, int y) {
  if (scrollingEnabled) {
    // Goes through the screen position so that wrapping is handled in one place; the stored world
    // x may therefore differ from the x asked for by one wrap width.
    SetScreenPos(ClampToInt(static_cast<long long>(x) + LayerOffsetX(zPos)),
                 ClampToInt(static_cast<long long>(y) + LayerOffsetY(zPos)));
  } else {
    SetScreenPos(x, y);
  }
}

MvRect MvOverlay::ScreenRect() const {
  const int x = ScreenX();
  const int y = ScreenY();
  return MvRect(x, y, ClampToInt(static_cast<long long>(x) + width),
                ClampToInt(static_cast<long long>(y) + height));
}

MvRect MvOverlay::WorldRect() const {
  return MvRect(WorldX(), WorldY(), WorldX() + width, WorldY() + height);
}

void MvOverlay::SetSubImage(const RECT& r) {
  // The top-left corner stays put, so a part of another size moves the overlay's centre.
  subImage = r;
  width = r.right - r.left;
  height = r.bottom - r.top;
  ForceRedraw();
}

// --- Depth, group, type

// A registered overlay changes a sort key by leaving the list and joining it again at its new place.
void MvOverlay::SetSortKey(int& key, int value) {
  if (!IsRegistered()) {
    ForceRedraw();
    key = value;
    return;
  }
  // An unchanged key returns early, which keeps the overlay's place among equals and spares the
  // others two announcements.
  if (value == key) return;
  // The key may change only while the overlay is out of the list. On rejoining, it goes after
  // those already there with equal keys.
  UnregisterThis();
  key = value;
  RegisterThis();
}

void MvOverlay::SetZPos(int z) {
  if (z < 0 || z > VANTOR::ScrZRes()) return;
  // The world position is kept, so the screen position can jump: world x 500 moves from 460 to 480
  // when the layer offset changes from -40 to -20.
  SetSortKey(zPos, z);
}

void MvOverlay::SetGroup(int g) { SetSortKey(group, g); }

void MvOverlay::SetType(CString t) {
  if (!IsRegistered()) {
    type = t;
    return;
  }
  if (t == type) return;
  // The others hear the old type leave and the new one join, while the overlay keeps its place in
  // the list. An empty new type makes the second announcement silent.
  Announce(kUnregistered);
  type = t;
  Announce(kRegistered);
}

// --- Flags

void MvOverlay::Highlight(bool on, unsigned long colour) {
  highlighted = on;
  // Switching off keeps the last colour. Neither way marks the overlay for redraw.
  if (on) highlightColour = colour;
}

bool MvOverlay::OffScreen(int margin) const {
  // The comparisons are strict, so touching the edge does not count: on a 640-wide screen with
  // margin 0, x 640 is not yet off screen and 641 is.
  return ScreenY() + height < -margin || ScreenX() + width < -margin ||
         ScreenY() - margin > VANTOR::ScrYRes() || ScreenX() - margin > VANTOR::ScrXRes();
}

// --- Placement

void MvOverlay::UpperLeft(CRect r) {
  const CRect a = Area(r);
  SetScreenPos(a.left, a.top);
}

void MvOverlay::UpperRight(CRect r) {
  const CRect a = Area(r);
  // The right side is exclusive: right 640 and width 32 give x 608.
  SetScreenPos(a.right - width, a.top);
}

void MvOverlay::LowerLeft(CRect r) {
  const CRect a = Area(r);
  SetScreenPos(a.left, a.bottom - height);
}

void MvOverlay::LowerRight(CRect r) {
  const CRect a = Area(r);
  SetScreenPos(a.right - width, a.bottom - height);
}

void MvOverlay::UpperCenter(CRect r) {
  const CRect a = Area(r);
  // Each half is truncated separately: an area from 0 to 640 and width 33 give 320 - 16 = 304.
  SetScreenPos((a.left + a.right) / 2 - width / 2, a.top);
}

void MvOverlay::LowerCenter(CRect r) {
  const CRect a = Area(r);
  SetScreenPos((a.left + a.right) / 2 - width / 2, a.bottom - height);
}

void MvOverlay::Center(CRect r) {
  const CRect a = Area(r);
  SetScreenPosCenter((a.left + a.right) / 2, (a.top + a.bottom) / 2);
}
