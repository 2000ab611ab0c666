// Dialogs have no renderer behind them, so the framework draws them itself: the client area in
// the usual grey with its controls, drawn with the built-in font into a pixel buffer that is
// presented for the dialog window like any frame.
#include <cstdint>
#include <string>
#include <vector>

#include "framework_internal.h"
#include "vantor/cdialog.h"
#include "vantor/gdi.h"
#include "vantor/geometry.h"
#include "vantor/platform.h"

namespace vt::fw {
namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDark = RGB(0, 0, 0);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(128, 128, 128);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr int kCheckBox = 11;

std::string TextOf(HWND hwnd) {
  // The extra byte is for the terminator that GetWindowTextA writes; the resize below drops it,
  // and leaves an empty string when nothing was copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  const int copied = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

// The lines a text takes in a given width: '\n' breaks, words wrap, a word too long is cut.
std::vector<std::string> WrapLines(const std::string& text, int width) {
  // At least one column, or the loop below would cut nothing off and never end. A width of 60
  // gives 10 columns.
  const size_t columns = static_cast<size_t>(std::max(1, width / gdi::kCharWidth));
  std::vector<std::string> lines;
  size_t start = 0;
  // The test includes the end position, so empty text yields one blank line and a trailing '\n'
  // yields a blank last line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    do {
      if (paragraph.size() <= columns) {
        lines.push_back(paragraph);
        break;
      }
      // The search starts at index columns, one past a full line, so a space just after it counts:
      // "hello world" in 5 columns splits into "hello" and "world". With no space, or only a
      // leading one, the line is cut at full width.
      size_t cut = paragraph.rfind(' ', columns);
      if (cut == std::string::npos || cut == 0) cut = columns;
      lines.push_back(paragraph.substr(0, cut));
      // The space at the break is dropped, so the next line does not start with it.
      paragraph.erase(0, paragraph[cut] == ' ' ? cut + 1 : cut);
    } while (!paragraph.empty());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Borrows the context; PaintDialog creates and deletes it. Pens and brushes live only for the one
// call that uses them.
class Painter {
 public:
  Painter(HDC dc) : dc_(dc) {}  // NOLINT

  void Fill(const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
  }
  void Line(int x0, int y0, int x1, int y1, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, x0, y0, nullptr);
    LineTo(dc_, x1, y1);
    // The old pen goes back first, because DeleteObject refuses an object that is still selected
    // and the pen would leak.
    SelectObject(dc_, old);
    DeleteObject(pen);
  }
  // A frame one pixel wide: topLeft colour on the top and left edges, the other on the rest.
  void Frame(const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    // LineTo leaves out its end point, so each edge starts on the corner the previous one omitted.
    // The last runs to left - 1 to cover the bottom-left corner, which therefore ends in the
    // bottomRight colour, as does the top-right one.
    Line(r.left, r.bottom - 1, r.left, r.top, topLeft);
    Line(r.left, r.top, r.right - 1, r.top, topLeft);
    Line(r.right - 1, r.top, r.right - 1, r.bottom - 1, bottomRight);
    Line(r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1, bottomRight);
  }
  void Text(const RECT& box, const std::string& text, COLORREF colour, bool centre, bool middle) {
    // Keeps long or tall text from spilling over neighbouring controls. The clip is lifted at the
    // end because later drawing shares this context.
    gdi::SetClip(dc_, &box);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, colour);
    const std::vector<std::string> lines = WrapLines(text, box.right - box.left);
    const int height = static_cast<int>(lines.size()) * gdi::kCharHeight;
    // Two lines are 20 pixels tall, so in a box 30 high they start 5 below its top. Text taller
    // than the box starts above it and is clipped at both ends.
    int y = middle ? box.top + (box.bottom - box.top - height) / 2 : box.top;
    for (const std::string& line : lines) {
      const int width = static_cast<int>(line.size()) * gdi::kCharWidth;
      const int x = centre ? box.left + (box.right - box.left - width) / 2 : box.left;
      TextOutA(dc_, x, y, line.c_str(), static_cast<int>(line.size()));
      y += gdi::kCharHeight;
    }
    gdi::SetClip(dc_, nullptr);
  }

 private:
  HDC dc_;
};

void PaintButton(Painter& p, const CRect& r, HWND control, ControlKind kind, bool enabled, bool focused) {
  const std::string text = TextOf(control);
  const COLORREF ink = enabled ? kText : kGreyText;
  if (kind == ControlKind::CheckBox) {
    // The bottom is a placeholder until top is known. In a control 20 high the box starts (20 -
    // 11) / 2 = 4 pixels down.
    CRect box(r.left, r.top + (r.Height() - kCheckBox) / 2, r.left + kCheckBox, 0);
    box.bottom = box.top + kCheckBox;
    p.Fill(box, enabled ? kWindow : kFace);
    p.Frame(box, kShadow, kLight);
    if (ControlChecked(control)) {
      // With end points left out, both strokes cover offsets 2 to 8 of the 11-pixel box, which
      // centres the cross.
      p.Line(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2, ink);
      p.Line(box.right - 3, box.top + 2, box.left + 1, box.bottom - 2, ink);
    }
    p.Text(CRect(box.right + 4, r.top, r.right, r.bottom), text, ink, false, true);
    return;
  }
  CRect face(r);
  p.Fill(face, kFace);
  // The dark ring takes one pixel, so the face shrinks and the bevel is drawn inside it.
  if (kind == ControlKind::DefPushButton || focused) {
    p.Frame(face, kDark, kDark);
    face.DeflateRect(1, 1);
  }
  p.Frame(face, kLight, kDark);
  face.DeflateRect(1, 1);
  p.Frame(face, kFace, kShadow);
  p.Text(face, text, ink, true, true);
}

void PaintEdit(Painter& p, const CRect& r, HWND control, bool enabled, bool focused) {
  p.Fill(r, enabled ? kWindow : kFace);
  p.Frame(r, kShadow, kLight);
  CRect inner(r);
  inner.DeflateRect(3, 2);
  // One line that shows its end, where typing happens.
  std::string text = TextOf(control);
  // Two pixels are held back for the caret after the last column: an inner width of 62 gives 10
  // columns.
  const size_t columns = static_cast<size_t>(std::max(1, (inner.Width() - 2) / gdi::kCharWidth));
  // Cuts from the front: with 10 columns, "abcdefghijkl" shows as "cdefghijkl".
  if (text.size() > columns) text.erase(0, text.size() - columns);
  p.Text(inner, text, enabled ? kText : kGreyText, false, true);
  if (focused) {
    const int x = inner.left + static_cast<int>(text.size()) * gdi::kCharWidth;
    const int y = inner.top + (inner.Height() - gdi::kCharHeight) / 2;
    p.Line(x, y, x, y + gdi::kCharHeight, kText);
  }
}

}  // namespace

// Draws in template order, so where controls overlap the later item covers the earlier one.
void PaintDialog(HWND dialog, const DialogTemplate& t) {
  RECT client{};
  if (!GetClientRect(dialog, &client) || client.right <= 0 || client.bottom <= 0) return;
  const int width = client.right, height = client.bottom;
  // Both the context and the presented frame point into this buffer without owning it, so it must
  // stay alive and unresized until PresentFrame returns.
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  HDC dc = gdi::CreateBufferDC(pixels.data(), width, height, width * 4, PixelFormat::XRGB8888);
  if (!dc) return;
  Painter p(dc);
  p.Fill(client, kFace);
  const HWND focus = GetFocus();
  for (const DialogItem& item : t.items) {
    HWND control = GetDlgItem(dialog, item.id);
    if (!control || !IsWindowVisible(control)) continue;
    CRect r;
    GetWindowRect(control, r);
    // Window rectangles are in screen coordinates but the buffer starts at the client origin. Each
    // corner is converted in place by treating left/top and right/bottom as a POINT, which relies
    // on the field order of RECT.
    ScreenToClient(dialog, reinterpret_cast<LPPOINT>(&r.left));
    ScreenToClient(dialog, reinterpret_cast<LPPOINT>(&r.right));
    const bool enabled = IsWindowEnabled(control);
    const ControlKind kind = KindOfControl(control);
    switch (kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton:
      case ControlKind::CheckBox:
        PaintButton(p, r, control, kind, enabled, control == focus);
        break;
      case ControlKind::Edit:
        PaintEdit(p, r, control, enabled, control == focus);
        break;
      case ControlKind::Static:
      // A window that is not a framework control is drawn as plain text too, wrapped from the top
      // of its rectangle.
      case ControlKind::None: {
        const DWORD align = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)) & 0x3;
        p.Text(r, TextOf(control), enabled ? kText : kGreyText, align == SS_CENTER, false);
        break;
      }
    }
  }
  gdi::DeleteBufferDC(dc);
  FrameView frame;
  frame.pixels = pixels.data();
  frame.width = width;
  frame.height = height;
  frame.pitch = width * 4;
  frame.format = PixelFormat::XRGB8888;
  PresentFrame(dialog, frame);
}

}  // namespace vt::fw
