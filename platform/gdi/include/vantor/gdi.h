// Device contexts over pixel buffers: pens, brushes, rectangles, lines, polygons, ellipses, single
// pixels and a small built-in bitmap font, in the Win32 shape the engine and its backends call.
// Colours cross this interface as COLORREF (0x00BBGGRR) and are converted to the buffer's format
// at the pixel. Every drawing call is clipped to the buffer (and the optional clip rectangle);
// nothing ever writes outside it. Handles are opaque and checked: a bad one fails, never crashes.
#pragma once

#include <cstdint>

#include "vantor/platform.h"
#include "vantor/win32.h"

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

// Pen styles. Dashes and dots apply to 1-pixel pens; wider pens draw solid.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Background modes for text.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF colour);  // width 0 or 1: a 1-pixel pen
HBRUSH CreateSolidBrush(COLORREF colour);
HGDIOBJ GetStockObject(int index);  // null for an unknown index
// Selects a pen or brush into the context and returns the one it replaces; null on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// FALSE for a bad handle and for an object still selected into a context (it stays usable);
// stock objects are never deleted (TRUE, no effect).
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC hdc);

// ---------------------------------------------------------------------------------------------
// Drawing. Rectangles exclude their right and bottom edges.
// ---------------------------------------------------------------------------------------------

// Outlines with the pen and fills with the brush over l..r-1, t..b-1. With a null pen the filled
// area is one pixel smaller on the right and at the bottom.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Fills with the brush (ALTERNATE unless SetPolyFillMode says otherwise) and outlines with the pen.
BOOL Polygon(HDC hdc, const POINT* points, int count);
// Joins the points with the pen; the last point is not drawn, as with LineTo.
BOOL Polyline(HDC hdc, const POINT* points, int count);
int SetPolyFillMode(HDC hdc, int mode);  // returns the previous mode, 0 on failure
int GetPolyFillMode(HDC hdc);

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
// Draws from the current position to (x, y), leaving out (x, y) itself for a 1-pixel pen, and
// makes (x, y) the current position. Wider pens draw a line that wide with round ends.
BOOL LineTo(HDC hdc, int x, int y);

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);  // the colour the pixel now holds
COLORREF GetPixel(HDC hdc, int x, int y);                   // CLR_INVALID outside the clip

// ---------------------------------------------------------------------------------------------
// Text in the built-in font: fixed cells for ASCII 32..126 (other characters show as '?').
// A context starts with black text on an opaque white background.
// ---------------------------------------------------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF colour);  // returns the previous colour
COLORREF SetBkColor(HDC hdc, COLORREF colour);    // returns the previous colour
int SetBkMode(HDC hdc, int mode);                 // returns the previous mode, 0 on failure
COLORREF GetTextColor(HDC hdc);
COLORREF GetBkColor(HDC hdc);
int GetBkMode(HDC hdc);
// Draws the text with its cells' top-left corner at (x, y); the current position is unchanged.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size);
#define TextOut TextOutA
#define GetTextExtentPoint32 GetTextExtentPoint32A

namespace vt::gdi {

// The built-in font's cell: every character advances by kCharWidth; a line is kCharHeight high.
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 10;

// A device context drawing straight into a caller's pixel buffer, which must outlive it. Null
// for a missing buffer, a size below 1, or a pitch (bytes per row) too small for the width.
// It starts with BLACK_PEN and WHITE_BRUSH selected, the current position at (0, 0), no clip.
HDC CreateBufferDC(void* pixels, int width, int height, int pitch, PixelFormat format);
void DeleteBufferDC(HDC hdc);  // the same as DeleteDC

// Restricts drawing (and GetPixel) to the rectangle, intersected with the buffer; null lifts
// the restriction. FALSE for a bad context.
BOOL SetClip(HDC hdc, const RECT* clip);

// The pixel value a colour takes in a format, and the colour a pixel value stands for (565
// channels widened by repeating their high bits, so that white stays white).
std::uint32_t ToPixel(COLORREF colour, PixelFormat format);
COLORREF FromPixel(std::uint32_t pixel, PixelFormat format);

}  // namespace vt::gdi
