/*
 * Owns GDI handles: creating a pen or brush goes through Attach, which first tries to delete the
 * handle already held.
 */
#include "vantor/gdiobj.h"

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // On failure the handle is kept, so the object still refers to it.
  if (!::DeleteObject(m_hObject)) return FALSE;
  m_hObject = nullptr;
  return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  return Attach(::CreatePen(style, width, colour));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
