/*
 * Writes each recorded call as one line of text, such as "S1.Blt(S2,(0,0,4,2),null)", into the log
 * that the engine shares with its surfaces. A surface method formats its arguments with the small
 * text helpers and, in most cases, ends in Answer, which adds the surface's name and gives back
 * the configured result. Some methods also keep simple state, such as the size and the lost, key
 * and mask flags, which the plain queries return. The engine owns both the log and the surfaces,
 * and each surface holds a reference to it, so the engine must outlive every use of them.
 */
#include "recording_backend.h"

#include "vantor/base.h"
#include "vantor/rgb_image.h"

namespace {

std::string Flag(bool b) { return b ? "true" : "false"; }
std::string Str(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }
// Pads to six upper-case digits, so 0xFF gives "0000FF"; a larger value simply takes more. The
// buffer holds the 16 digits of a 64-bit long and the terminator.
std::string Hex(unsigned long v) {
  char text[24];
  std::snprintf(text, sizeof text, "%06lX", v);
  return text;
}
// The rectangles follow each other in list order with no separator, as in "{(0,0,4,4)(4,0,8,4)}";
// an empty region gives "{}".
std::string Region(const MvRegion& region) {
  std::string text = "{";
  for (POSITION pos = region.GetHeadPosition(); pos;) {
    const MvRect& r = region.GetNext(pos);
    text += Text(&r);
  }
  return text + "}";
}

}  // namespace

int CallLog::Count(const std::string& prefix) const { return static_cast<int>(With(prefix).size()); }

std::vector<std::string> CallLog::With(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    // A search limited to position 0 matches only at the start of the call. The prefix "S1"
    // therefore also finds calls on S10, while "S1." does not.
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  }
  return found;
}

// Gives the four edges, not a width and height. A null pointer stays distinct from an empty
// rectangle, because a test may need to tell the two apart.
std::string Text(const RECT* r) {
  if (!r) return "null";
  return "(" + std::to_string(r->left) + "," + std::to_string(r->top) + "," +
         std::to_string(r->right) + "," + std::to_string(r->bottom) + ")";
}

// --- Surface

RecordingSurface::RecordingSurface(RecordingEngine& engine, int id)
    : engine_(engine), id_(std::to_string(id)) {
  id_.insert(0, 1, 'S');  // "S" + number; the operator+ form trips a GCC 12 false -Wrestrict
  // The base class starts with false. Its member cannot go in the initialiser list, so it is set
  // here.
  answer = true;
}

// Logs before it answers, so a call that is told to fail still appears in the log. The void
// methods use it for the entry alone and drop the result.
bool RecordingSurface::Answer(std::string call) {
  engine_.log.Add(id_ + "." + std::move(call));
  return answer;
}

// Names are looked up by address, so an entry in opNames holds only while that very object lives.
// An operation without an entry gets the fallback text.
std::string RecordingSurface::OpName(const void* op, const char* unnamed) const {
  if (!op) return "null";
  const auto named = engine_.opNames.find(op);
  return named == engine_.opNames.end() ? unnamed : named->second;
}

// The cast is unchecked: a surface passed as a source or back buffer must be a RecordingSurface.
std::string RecordingSurface::Name(ISURFACE* s) {
  return s ? static_cast<RecordingSurface*>(s)->id_ : "null";
}

// Has an answer of its own, so a test can make restoring fail while the other operations succeed.
// After a failure the surface keeps its lost state.
bool RecordingSurface::Restore() {
  engine_.log.Add(id_ + ".Restore");
  if (restoreAnswer) lost = false;
  return restoreAnswer;
}
// Frees nothing: the engine's list still owns the object, so a test can read its counters and
// state afterwards. The callback runs last and already sees the log entry and the new count.
void RecordingSurface::Release() {
  engine_.log.Add(id_ + ".Release");
  ++releases;
  if (onRelease) onRelease();
}
// The surface reports itself lost from here on, until a Restore that succeeds, a Create or a
// CreatePrimary clears the flag.
void RecordingSurface::Discard() {
  engine_.log.Add(id_ + ".Discard");
  lost = true;
}
void RecordingSurface::ResetContents() { engine_.log.Add(id_ + ".ResetContents"); }
// Writes one pixel however large the rectangle is, and writes it even when the answer is false.
// The rest of the caller's buffer keeps what it held.
bool RecordingSurface::GetPixels(const RECT* rect, MvPixel* out) {
  if (out) *out = MvPixel{0x123456, 0};
  return Answer("GetPixels" + Text(rect));
}
// As GetPixels: its one pixel, 0x123456 with the transparency 0, is drawn (the key is 0xF81F).
bool RecordingSurface::GetTransparency(const RECT* rect, std::uint8_t* out) {
  if (out) *out = 0;
  return Answer("GetTransparency" + Text(rect));
}
// One red point at (3,4) is logged as "SetPixels(1,[255,0,0 at 3,4])". With a count of 0 the
// pointer is not read.
bool RecordingSurface::SetPixels(const MvColorPoint* p, unsigned count) {
  std::string call = "SetPixels(" + std::to_string(count);
  for (unsigned i = 0; i < count; ++i) {
    call += ",[" + std::to_string(p[i].red) + "," + std::to_string(p[i].green) + "," +
            std::to_string(p[i].blue) + " at " + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + "]";
  }
  return Answer(call + ")");
}
bool RecordingSurface::LoadFileWithMask(const char* file, const char* mask, bool keyOnPixel00) {
  return Answer("LoadFileWithMask(" + Str(file) + "," + Str(mask) + "," + Flag(keyOnPixel00) + ")");
}
bool RecordingSurface::LoadFile(const char* file, bool useAlpha, bool keyOnPixel00) {
  return Answer("LoadFile(" + Str(file) + "," + Flag(useAlpha) + "," + Flag(keyOnPixel00) + ")");
}
// An image is identified by its file name alone; a null image is logged as "null" and is not
// dereferenced.
bool RecordingSurface::LoadImageWithMask(const MvRGBImage* image, const char* mask, bool keyOnPixel00) {
  return Answer("LoadImageWithMask(" + Str(image ? image->FileName() : nullptr) + "," + Str(mask) +
                "," + Flag(keyOnPixel00) + ")");
}
bool RecordingSurface::LoadImage(const MvRGBImage* image, bool useAlpha, bool keyOnPixel00) {
  return Answer("LoadImage(" + Str(image ? image->FileName() : nullptr) + "," + Flag(useAlpha) + "," +
                Flag(keyOnPixel00) + ")");
}
// The flag goes up even when the answer is false, so HasAlphaMask tells that a mask was asked for,
// not that loading it succeeded.
bool RecordingSurface::LoadAlphaMask(CString file) {
  alphaMask = true;
  return Answer("LoadAlphaMask(" + Str(file) + ")");
}
bool RecordingSurface::SetAlpha(int percent) { return Answer("SetAlpha(" + std::to_string(percent) + ")"); }
void RecordingSurface::OptimizeAlphaBlitting(int across, int down, unsigned long colour) {
  Answer("OptimizeAlphaBlitting(" + std::to_string(across) + "," + std::to_string(down) + "," +
         Hex(colour) + ")");
}
bool RecordingSurface::Blt(ISURFACE* src, const RECT* dest, const RECT* srcRect) {
  return Answer("Blt(" + Name(src) + "," + Text(dest) + "," + Text(srcRect) + ")");
}
bool RecordingSurface::CopyRect(ISURFACE* src, int x, int y, const RECT* srcRect) {
  return Answer("CopyRect(" + Name(src) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
                Text(srcRect) + ")");
}
bool RecordingSurface::BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) {
  return Answer("BltFast(" + Name(src) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
                Text(srcRect) + ")");
}
bool RecordingSurface::BltTransform(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvTransform* t) {
  return Answer("BltTransform(" + Name(src) + "," + Text(dest) + "," + Text(srcRect) + "," +
                OpName(t, "t") + ")");
}
bool RecordingSurface::BltBatch(ISURFACE* src, const MvRegion& dest, const MvRegion& srcRects) {
  return Answer("BltBatch(" + Name(src) + "," + Region(dest) + "," + Region(srcRects) + ")");
}
bool RecordingSurface::BltEffect(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvLightingEffect* e) {
  return Answer("BltEffect(" + Name(src) + "," + Text(dest) + "," + Text(srcRect) + "," +
                OpName(e, "e") + ")");
}
void RecordingSurface::DrawRect(const RECT* rect, unsigned long c1, unsigned long c2) {
  Answer("DrawRect(" + Text(rect) + "," + Hex(c1) + "," + Hex(c2) + ")");
}
// Points are written as x:y, each followed by a comma, and then the colours:
// "Polygon(0:0,4:0,4:4,0000FF,000000)".
void RecordingSurface::Polygon(const POINT* points, unsigned count, unsigned long c1, unsigned long c2) {
  std::string call = "Polygon(";
  for (unsigned i = 0; i < count; ++i) call += std::to_string(points[i].x) + ":" + std::to_string(points[i].y) + ",";
  Answer(call + Hex(c1) + "," + Hex(c2) + ")");
}
void RecordingSurface::DrawFrame(const RECT* rect, unsigned long c) {
  Answer("DrawFrame(" + Text(rect) + "," + Hex(c) + ")");
}
bool RecordingSurface::Flip() { return Answer("Flip"); }
void RecordingSurface::WaitForFlipToComplete() { Answer("WaitForFlipToComplete"); }
void RecordingSurface::WaitForBlitToComplete() { Answer("WaitForBlitToComplete"); }
// Like the other two key calls below, changes the flag whatever the answer is.
bool RecordingSurface::SetColorKeyFromPixel00() {
  colorKey = true;
  return Answer("SetColorKeyFromPixel00");
}
bool RecordingSurface::SetColorKey(unsigned long colour) {
  colorKey = true;
  return Answer("SetColorKey(" + Hex(colour) + ")");
}
bool RecordingSurface::RemoveColorKey() {
  colorKey = false;
  return Answer("RemoveColorKey");
}
// The value is fixed and does not depend on whether a key is set; HasColorKey tells that.
unsigned long RecordingSurface::RawColorKey() {
  Answer("RawColorKey");
  return 0xF81F;
}
// Only logged: the flag behind HasColorKey stays as it was, whatever the source has.
bool RecordingSurface::CopyColorKey(ISURFACE* src) { return Answer("CopyColorKey(" + Name(src) + ")"); }
// The queries from here to IsLost leave no log entry, so the calls a test expects do not depend on
// how often the kernel asks.
bool RecordingSurface::HasColorKey() { return colorKey; }
bool RecordingSurface::HasAlphaMask() { return alphaMask; }
int RecordingSurface::GetHeight() { return height; }
int RecordingSurface::GetWidth() { return width; }
bool RecordingSurface::IsLost() { return lost; }
// The handle is merely non-null and names no real device context, so it must not reach a drawing
// call. It is set even when the answer is false.
bool RecordingSurface::GetDC(HDC& out) {
  out = reinterpret_cast<HDC>(0x1234);
  return Answer("GetDC");
}
bool RecordingSurface::ReleaseDC(HDC) { return Answer("ReleaseDC"); }
bool RecordingSurface::AttachClipper(HWND window) {
  return Answer(std::string("AttachClipper(") + (window ? "window" : "null") + ")");
}
bool RecordingSurface::OutputToFile(MvString file) { return Answer("OutputToFile(" + Str(file) + ")"); }
// Size and lost flag change before the answer is given, so a Create that reports failure has still
// changed them.
bool RecordingSurface::Create(int w, int h) {
  width = w;
  height = h;
  lost = false;
  return Answer("Create(" + std::to_string(w) + "," + std::to_string(h) + ")");
}
// Logs the value in decimal, where SetColorKey uses hexadecimal, and leaves the key flag alone.
bool RecordingSurface::SetRawColorKey(unsigned long raw) {
  return Answer("SetRawColorKey(" + std::to_string(raw) + ")");
}

// Both surfaces take the engine's screen size, so a test that wants another size must set it
// before this call. A null back buffer is allowed and logged as "null".
bool RecordingSurface::CreatePrimary(ISURFACE* back) {
  width = engine_.screenWidth;
  height = engine_.screenHeight;
  lost = false;
  if (auto* b = static_cast<RecordingSurface*>(back)) {
    b->width = width;
    b->height = height;
    b->lost = false;
  }
  return Answer("CreatePrimary(" + Name(back) + ")");
}

// --- Engine

RecordingSurface* RecordingEngine::Surface(int n) const {
  // Counts from 1 to agree with the logged names: Surface(3) is the one logged as S3.
  return n >= 1 && n <= static_cast<int>(surfaces.size()) ? surfaces[n - 1].get() : nullptr;
}

void RecordingEngine::Release() { log.Add("E.Release"); }
bool RecordingEngine::SetDisplayMode(int, int, int) { return true; }
bool RecordingEngine::FlippingSwapsBuffers() { return true; }
bool RecordingEngine::UsesWindowedPrimary() { return true; }
bool RecordingEngine::Initialize(int, int, int, bool, HWND) { return true; }
bool RecordingEngine::CreateSurface(ISURFACE** out) {
  log.Add("E.CreateSurface");
  // The attempt is already in the log at this point; on failure the caller's pointer is left
  // untouched.
  if (!createAnswer) return false;
  // The number is the list's size before the insertion plus one, so the first surface is S1. The
  // list holds pointers, so addresses handed out earlier stay valid as it grows.
  surfaces.push_back(std::make_unique<RecordingSurface>(*this, static_cast<int>(surfaces.size()) + 1));
  *out = surfaces.back().get();
  return true;
}
const char* RecordingEngine::GetVersionString() { return "recording engine"; }
