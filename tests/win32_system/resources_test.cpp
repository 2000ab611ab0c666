// Resources of the test program's own table: icon groups in table order, lookups by id and by
// name, and the icon and cursor handles made from them.
#include <gtest/gtest.h>

#include <vector>

#include "vantor/resources.h"
#include "vantor/win32.h"

namespace {

// Icon data is opaque to the platform; any bytes will do.
const unsigned char kIcon7[] = {0x89, 'P', 'N', 'G', 7};
const unsigned char kIcon3[] = {0x89, 'P', 'N', 'G', 3};
const unsigned char kIcon5[] = {'B', 'M', 5};
const char kAbout[] = "about dialog";
const char kHand[] = "hand cursor";

}  // namespace

// The icon ids run 7, 3, 5, out of numeric order, and other types sit between them, so a sorted or
// unfiltered enumeration could not pass as table order.
VT_RESOURCES(VT_RESOURCE(vt::res::kGroupIcon, 7, kIcon7, sizeof kIcon7),
             VT_NAMED_RESOURCE(vt::res::kDialog, "About", kAbout, sizeof kAbout),
             VT_RESOURCE(vt::res::kGroupIcon, 3, kIcon3, sizeof kIcon3),
             VT_RESOURCE(vt::res::kGroupCursor, 9, kHand, sizeof kHand),
             VT_RESOURCE(vt::res::kGroupIcon, 5, kIcon5, sizeof kIcon5));

namespace {

// The name is an integer id carried in the low word of the pointer, so LOWORD recovers it without
// dereferencing. This holds only for types whose entries have ids; a string name would yield part
// of its address. The param must be the address of a live vector of WORD.
BOOL CollectNames(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  auto* names = reinterpret_cast<std::vector<WORD>*>(param);
  names->push_back(LOWORD(name));
  return TRUE;
}

// Returning FALSE ends the enumeration, which then itself returns FALSE with
// ERROR_RESOURCE_ENUM_USER_STOP, although nothing went wrong.
BOOL StopAtFirst(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  *reinterpret_cast<WORD*>(param) = LOWORD(name);
  return FALSE;
}

// What the kernel does for its window class: every icon group replaces the one before.
BOOL KeepLastIcon(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param) {
  *reinterpret_cast<HICON*>(param) = LoadIconA(module, name);
  return TRUE;
}

TEST(Resources, IconGroupsAreEnumeratedInTableOrder) {
  HMODULE program = GetModuleHandleA(nullptr);
  std::vector<WORD> names;
  ASSERT_TRUE(EnumResourceNamesA(program, RT_GROUP_ICON, CollectNames, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names, (std::vector<WORD>{7, 3, 5}));

  // The callback runs for 7, 3 and 5 in turn, each overwriting the handle, so the icon left is 5.
  // The data check compares addresses: the entry must point at the array itself.
  HICON last = nullptr;
  ASSERT_TRUE(EnumResourceNamesA(program, RT_GROUP_ICON, KeepLastIcon, reinterpret_cast<LONG_PTR>(&last)));
  const vt::ResourceEntry* data = vt::IconData(last);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data, kIcon5);
  EXPECT_EQ(data->size, sizeof kIcon5);

  // A null module stands for the program here, so the first id is again 7.
  WORD first = 0;
  EXPECT_FALSE(EnumResourceNamesA(nullptr, RT_GROUP_ICON, StopAtFirst, reinterpret_cast<LONG_PTR>(&first)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_ENUM_USER_STOP));
  EXPECT_EQ(first, 7);
}

TEST(Resources, EnumerationFailuresSayWhy) {
  std::vector<WORD> names;
  const auto param = reinterpret_cast<LONG_PTR>(&names);
  EXPECT_FALSE(EnumResourceNamesA(nullptr, RT_STRING, CollectNames, param));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_FALSE(EnumResourceNamesA(reinterpret_cast<HMODULE>(0x77), RT_GROUP_ICON, CollectNames, param));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(EnumResourceNamesA(nullptr, RT_GROUP_ICON, nullptr, param));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // A failed enumeration must not have called the callback even once.
  EXPECT_TRUE(names.empty());
}

TEST(Resources, FoundByIdOrByName) {
  // A null data field marks a lookup that must fail, and only then is the error compared. "#5" is
  // the text form of id 5, and "#14" that of RT_GROUP_ICON; string names match in any case. Id 7
  // exists only as an icon: asked for as a dialog the name is missing, but as a string the whole
  // type is, since the table holds none.
  const struct {
    LPCSTR name;
    LPCSTR type;
    const void* data;
    DWORD error;
  } cases[] = {
      {MAKEINTRESOURCEA(3), RT_GROUP_ICON, kIcon3, 0},
      {"#5", RT_GROUP_ICON, kIcon5, 0},
      {"#5", "#14", kIcon5, 0},
      {"ABOUT", RT_DIALOG, kAbout, 0},
      {"about", MAKEINTRESOURCEA(5), kAbout, 0},
      {MAKEINTRESOURCEA(4), RT_GROUP_ICON, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"Other", RT_DIALOG, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEA(7), RT_DIALOG, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEA(7), RT_STRING, nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"#", RT_DIALOG, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Cleared so that an error left by the previous case cannot satisfy this one.
    SetLastError(0);
    const HRSRC found = FindResourceA(nullptr, c.name, c.type);
    if (c.data == nullptr) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(LoadResourceData(nullptr, found), c.data);
    EXPECT_EQ(LoadResourceData(GetModuleHandleA(nullptr), found), c.data);
  }
  // The size includes the terminating null: 12 characters and one more make 13.
  const HRSRC about = FindResourceA(nullptr, "About", RT_DIALOG);
  EXPECT_EQ(SizeofResource(nullptr, about), sizeof kAbout);

  // A valid address that is no table entry: the handle has to be recognised as foreign, giving
  // size 0 and null data.
  const int notAResource = 0;
  const auto bogus = reinterpret_cast<HRSRC>(const_cast<int*>(&notAResource));
  EXPECT_EQ(SizeofResource(nullptr, bogus), 0u);
  EXPECT_EQ(LoadResourceData(nullptr, bogus), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(Resources, IconsAndCursorsAreSharedHandles) {
  HMODULE program = GetModuleHandleA(nullptr);
  HICON standard = LoadIconA(nullptr, IDI_APPLICATION);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), standard);
  // 32512 is the numeric value of IDI_APPLICATION. A standard icon has an id but no table entry,
  // hence the null data below.
  EXPECT_EQ(vt::StandardIconId(standard), 32512u);
  EXPECT_EQ(vt::IconData(standard), nullptr);

  HICON own = LoadIconA(program, MAKEINTRESOURCEA(3));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, standard);
  EXPECT_EQ(LoadIconA(program, "#3"), own);
  EXPECT_EQ(vt::IconData(own)->data, kIcon3);
  EXPECT_TRUE(DestroyIcon(own));
  EXPECT_EQ(vt::IconData(own)->data, kIcon3);  // shared: still there

  // For icons a null module means the system's standard set, not the program as in FindResourceA,
  // so the program's id 3 is not found there.
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(3)), nullptr);
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(4)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(0x99)));
  EXPECT_EQ(vt::IconData(reinterpret_cast<HICON>(0x99)), nullptr);

  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  // IDC_ARROW has the same number as IDI_APPLICATION; icons and cursors are asked about through
  // separate functions. Zero is the answer for a cursor that is not standard.
  EXPECT_EQ(vt::StandardCursorId(arrow), 32512u);
  EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), arrow);
  HCURSOR hand = LoadCursorA(program, MAKEINTRESOURCEA(9));
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(vt::CursorData(hand)->data, kHand);
  EXPECT_EQ(vt::StandardCursorId(hand), 0u);
}

}  // namespace
