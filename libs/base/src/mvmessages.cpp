/*
 * Hands out message numbers from WM_APP up to 0xBFFF, then 0.
 */
#include "vantor/mvmessages.h"

UINT GetUniqueWMAppMessageID() {
  constexpr UINT kLast = 0xBFFF;
  static UINT next = WM_APP;
  return next <= kLast ? next++ : 0;
}
