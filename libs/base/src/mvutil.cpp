/*
 * Free helper functions for random numbers, tolerant comparison, the mouse cursor, warnings, paths
 * and message numbers. They are independent of each other except that the random functions share
 * one generator. The generator and the next message number live in function-level statics and last
 * for the whole run.
 */
#include "vantor/mvutil.h"

#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "vantor/mvreg.h"
#include "vantor/mvwinapp.h"
#include "vantor/platform.h"

namespace {

std::mt19937_64& Generator() {
  // Built on first use from a random seed, so sequences differ between runs unless SeedRandomProb
  // is called.
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

// Guards the cursor loops against a counter that does not move.
constexpr int kMaxCursorSteps = 1 << 16;

}  // namespace

double RandomProb() {
  // The top 53 bits make a double in [0, 1) exactly, never 1.
  return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SeedRandomProb(unsigned long seed) { Generator().seed(seed); }

int fcomp(double a, double b, double eps) {
  // The tolerance is inclusive and absolute: 1.0 and 1.5 are equal for an eps of 0.5. If either
  // number is NaN, both comparisons fail and the result is 1.
  if (std::fabs(a - b) <= eps) return 0;
  return a < b ? -1 : 1;
}

void ShowMouse(bool show) {
  // One step tells where the counter stood; undo it when the cursor was already as wanted.
  if (show) {
    int counter = ShowCursor(TRUE);
    // Above 0 after one step up means the counter was at least 0, so the cursor was already
    // visible.
    if (counter > 0) {
      ShowCursor(FALSE);
      return;
    }
    // From -3 the first step gives -2, and the loop goes on to 0, the lowest count that shows the
    // cursor.
    for (int i = 0; counter < 0 && i < kMaxCursorSteps; ++i) counter = ShowCursor(TRUE);
  } else {
    int counter = ShowCursor(FALSE);
    if (counter < -1) {
      ShowCursor(TRUE);
      return;
    }
    // From 2 the first step gives 1, and the loop stops at -1, the highest count that hides it.
    for (int i = 0; counter >= 0 && i < kMaxCursorSteps; ++i) counter = ShowCursor(FALSE);
  }
}

bool DisplayWarning(const char* caption, const char* text, const char* name) {
  if (MvWinApp* app = MvWinApp::Current(); app && name && *name) {
    unsigned long silenced = 0;
    // Only a stored nonzero number silences the warning; a missing value lets it through.
    if (MvConstReg(*app, "Warnings").Get(name, silenced) && silenced != 0) return false;
  }
  vt::ShowWarningBox(caption ? caption : "", text ? text : "");
  return true;
}

bool IsRelativePath(const char* path) {
  if (!path || !*path) return true;
  if (path[0] == '\\' || path[0] == '/') return false;
  // The cast matters because isalpha is undefined for negative char values.
  return !(std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

MvString ExtractDirectory(const char* path) {
  if (!path) return MvString();
  const std::string text = path;
  const std::size_t last = text.find_last_of("\\/");
  if (last == std::string::npos) return MvString();
  return MvString(text.substr(0, last + 1).c_str());
}

bool MakeDirectory(const char* path) {
  if (!path || !*path) return false;
  const std::filesystem::path folder = vt::NativePath(path);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

MvString GetModuleFileNameA(HINSTANCE module) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameA(module, buffer.data(), size);
    if (length == 0) return MvString();
    if (length < size) return MvString(std::string(buffer.data(), length).c_str());
    if (buffer.size() >= (1u << 20)) return MvString();  // no file name is that long
    // Doubles from MAX_PATH until the name fits or the size limit above ends the search.
    buffer.resize(buffer.size() * 2);  // cut off: try again with room to spare
  }
}

UINT GetUniqueWMAppMessageID() {
  constexpr UINT kLast = 0xBFFF;
  static UINT next = WM_APP;
  return next <= kLast ? next++ : 0;
}
