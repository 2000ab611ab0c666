/*
 * Exercises the registry wrappers: the read-only MvConstReg and the writing MvReg, under one test
 * key of the current user. Values are written through one object and often read through another,
 * which shows that they reach the store and not just the object. PutRaw goes past the wrappers to
 * the registry functions, to plant values the wrappers would not write. GetPut answers true when
 * it found a usable stored value, and false when it fell back to the default and stored that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "test_support.h"
#include "vantor/mvreg.h"
#include "vantor/registry.h"

namespace {

class MvRegTest : public vt::test::HeadlessTest {
 protected:
  static constexpr const char* kPath = "Software\\RegTest";

  // Writes a raw value, as a damaged or foreign setting would look.
  static void PutRaw(const char* name, DWORD type, const void* data, DWORD size) {
    // A failed ASSERT leaves only this helper, not the calling test, which would go on without the
    // value.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

TEST_F(MvRegTest, GetPutYieldsTheDefaultAndStoresIt) {
  MvReg reg(HKEY_CURRENT_USER, kPath);
  EXPECT_FALSE(reg.IsOpen());  // nothing written yet, and that is no error

  bool flag = true;
  EXPECT_FALSE(reg.GetPut("Windowed", flag, false));
  EXPECT_FALSE(flag);
  unsigned long engine = 0;
  EXPECT_FALSE(reg.GetPut("Engine", engine, 2ul));
  EXPECT_EQ(engine, 2ul);

  // The defaults are now stored: another key object reads them, and new defaults lose.
  MvConstReg view(HKEY_CURRENT_USER, kPath);
  EXPECT_TRUE(view.IsOpen());
  unsigned long stored = 99;
  ASSERT_TRUE(view.Get("Engine", stored));
  EXPECT_EQ(stored, 2ul);
  // The new default is true, but the false stored by the first call wins.
  EXPECT_TRUE(reg.GetPut("Windowed", flag, true));
  EXPECT_FALSE(flag);
}

TEST_F(MvRegTest, PutRoundTrips) {
  MvReg reg(HKEY_CURRENT_USER, kPath);
  // These include both ends of the 32-bit range and a value with the top bit set, which must not
  // come back sign-extended.
  for (unsigned long v : {0ul, 1ul, 0x400000ul, 0xFFFFFFFFul}) {
    ASSERT_TRUE(reg.Put("Dword", v));
    unsigned long got = 12345;
    EXPECT_TRUE(reg.GetPut("Dword", got, 7ul));
    EXPECT_EQ(got, v);
  }
  for (bool v : {true, false}) {
    ASSERT_TRUE(reg.Put("Flag", v));
    // The variable and the default both start as the opposite of the stored value, so only a real
    // read can pass.
    bool got = !v;
    EXPECT_TRUE(reg.GetPut("Flag", got, !v));
    EXPECT_EQ(got, v);
  }
  ASSERT_TRUE(reg.Put("Text", "C:\\logs"));
  CString text;
  EXPECT_TRUE(reg.Get("Text", text));
  EXPECT_EQ(text, "C:\\logs");
}

TEST_F(MvRegTest, ValuesTooWideForADwordAreRefused) {
  MvReg reg(HKEY_CURRENT_USER, kPath);
  ASSERT_TRUE(reg.Put("Big", 5ul));
  // This needs 33 bits; cutting it to a DWORD would store 0.
  EXPECT_FALSE(reg.Put("Big", 0x100000000ul));
  unsigned long got = 0;
  EXPECT_TRUE(reg.Get("Big", got));
  EXPECT_EQ(got, 5ul);  // the old value is kept
}

TEST_F(MvRegTest, DamagedValuesReadAsMissing) {
  const DWORD word = 1;
  const WORD shortWord = 1;
  const BYTE bytes[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  // Each value is wrong in one way, type or size. "AsBinary" even has the four bytes of a DWORD
  // and is still refused for its type.
  PutRaw("AsString", REG_SZ, "1", 2);
  PutRaw("TooShort", REG_DWORD, &shortWord, sizeof(shortWord));
  PutRaw("TooLong", REG_DWORD, bytes, sizeof(bytes));
  PutRaw("AsBinary", REG_BINARY, &word, sizeof(word));

  MvReg reg(HKEY_CURRENT_USER, kPath);
  for (const char* name : {"AsString", "TooShort", "TooLong", "AsBinary"}) {
    bool flag = false;
    EXPECT_FALSE(reg.GetPut(name, flag, false)) << name;
    EXPECT_FALSE(flag) << name;
  }
  // GetPut replaced the damaged value with its default.
  unsigned long repaired = 9;
  // The false default was stored as a DWORD 0, so a value that began as a string now reads as a
  // number.
  EXPECT_TRUE(reg.Get("AsString", repaired));
  EXPECT_EQ(repaired, 0ul);

  CString text = "unchanged";
  PutRaw("Number", REG_DWORD, &word, sizeof(word));
  EXPECT_FALSE(reg.Get("Number", text));
  EXPECT_FALSE(reg.Get("Missing", text));
  // A failed Get leaves the caller's variable alone, both for a wrong type and for a missing
  // value.
  EXPECT_EQ(text, "unchanged");
}

TEST_F(MvRegTest, MissingKeysFailReadsOnly) {
  MvConstReg missing(HKEY_CURRENT_USER, "Software\\Nobody\\Here");
  CString text = "kept";
  unsigned long number = 3;
  MvConstReg child;
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.Get("x", text));
  EXPECT_FALSE(missing.Get("x", number));
  EXPECT_FALSE(missing.EnumKey(child, 0));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(number, 3ul);
  EXPECT_FALSE(MvConstReg().IsOpen());
}

TEST_F(MvRegTest, SubkeysNestAndEnumerate) {
  MvReg services(HKEY_CURRENT_USER, kPath);
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    // Nothing has been written under the parent yet, so the Put calls must also create the keys
    // above them.
    MvReg sub(services, name);
    ASSERT_TRUE(sub.Put("Group", name));
    ASSERT_TRUE(MvReg(sub, "Device0").Put("Device Description", (std::string(name) + " card").c_str()));
  }

  MvConstReg root(HKEY_CURRENT_USER, kPath);
  std::set<std::string> groups;
  std::set<std::string> cards;
  int index = 0;
  MvConstReg child;
  // EnumKey reopens child on the subkey at index and answers false past the last one, which leaves
  // index equal to the number of subkeys.
  for (; root.EnumKey(child, index); ++index) {
    CString group, card;
    ASSERT_TRUE(child.Get("Group", group));
    ASSERT_TRUE(MvConstReg(child, "Device0").Get("Device Description", card));
    groups.insert(std::string(group));
    cards.insert(std::string(card));
  }
  EXPECT_EQ(index, 3);
  // Sets are compared because the test does not rely on the order of enumeration.
  EXPECT_EQ(groups, (std::set<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(cards, (std::set<std::string>{"Alpha card", "Beta card", "Gamma card"}));
  EXPECT_FALSE(root.EnumKey(child, -1));
}

TEST_F(MvRegTest, FailedWritesAnswerTheRegistrysError) {
  namespace fs = std::filesystem;
  MvReg reg(HKEY_CURRENT_USER, kPath);
  ASSERT_TRUE(reg.Put("Volume", 1ul));
  const fs::path hive = vt::registry::HiveFile(HKEY_CURRENT_USER);
  fs::permissions(hive, fs::perms::owner_read);  // made read-only by its owner: it stays as it is

  // Cleared first, so that the code read afterwards must come from the failed call and not from an
  // earlier one.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(reg.Put("Volume", 2ul));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(reg.Delete("Volume"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  unsigned long volume = 0;
  EXPECT_TRUE(reg.Get("Volume", volume));
  EXPECT_EQ(volume, 1ul);
  // Write access is given back so that later writes to the hive file can work again.
  fs::permissions(hive, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(MvRegTest, DeleteRemovesAValue) {
  MvReg reg(HKEY_CURRENT_USER, kPath);
  ASSERT_TRUE(reg.Put("Gone", 1ul));
  EXPECT_TRUE(reg.Delete("Gone"));
  // Deleting is about the end state: a value that is already gone, or whose key never existed,
  // counts as success.
  EXPECT_TRUE(reg.Delete("Gone"));
  unsigned long v = 0;
  EXPECT_FALSE(reg.Get("Gone", v));
  EXPECT_TRUE(MvReg(HKEY_CURRENT_USER, "Software\\NoSuchKey").Delete("x"));
}

}  // namespace
