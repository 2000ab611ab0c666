// Registry: values and keys through the Win32 calls, and the hive files behind them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "test_support.h"
#include "vantor/registry.h"
#include "vantor/win32.h"

namespace fs = std::filesystem;

namespace {

// Closes at the end the keys it opened.
class RegistryTest : public RegistryFolderTest {
 protected:
  // Handles go back before the base class resets the registry. Results are ignored on purpose,
  // since the list can hold nulls from failed opens and keys a test has already closed.
  void TearDown() override {
    for (HKEY key : opened) RegCloseKey(key);
    RegistryFolderTest::TearDown();
  }

  // The path is taken relative to root, which may be a predefined root or an open key. A failure
  // is recorded with EXPECT, because ASSERT cannot be used in a function that returns a value, so
  // the test goes on with a null key.
  HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS, HKEY root = HKEY_CURRENT_USER) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS);
    opened.push_back(key);
    return key;
  }
  // Unlike Create, this makes nothing: a missing key is a test failure. The path starts at
  // HKEY_CURRENT_USER, so keys of the other hive need a direct call.
  HKEY Open(const char* path, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &key), ERROR_SUCCESS);
    opened.push_back(key);
    return key;
  }
  // The size passed is that of bytes exactly; no terminator is added for strings. A test that
  // wants the NUL stored from the start must include it, as Bytes("x\0") does.
  static LONG Set(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
  }
  // The value's type and bytes; type REG_NONE with the error when it cannot be read.
  static std::pair<DWORD, std::string> Get(HKEY key, const char* name, LONG* error = nullptr) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first call has no buffer and only asks for the type and size; the second fills a string
    // of that size. A value of zero bytes passes both calls and comes back as an empty string with
    // its real type, which tells it from a failure.
    LONG result = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    std::string bytes(size, '\0');
    if (result == ERROR_SUCCESS) {
      result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    }
    if (error) *error = result;
    if (result != ERROR_SUCCESS) return {REG_NONE, {}};
    return {type, bytes};
  }
  static std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    // The loop ends at the first answer other than success, so a refused handle gives the same
    // empty list as a key without subkeys. Tests that care about the difference call RegEnumKeyA
    // themselves.
    for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
  }

  // Create and Open add to this list; a test that calls the API directly pushes its handle itself.
  std::vector<HKEY> opened;
};

// The bytes of a literal, embedded NULs included, without the literal's own terminator.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the terminator the compiler adds, so Bytes("a\0") has N = 3 and gives two bytes.
  // Building the string from the pointer alone would stop at the first NUL.
  return std::string(literal, N - 1);
}

// The counter is an int because a char could not reach 256 to end the loop. The result holds NUL,
// quote, backslash and newline among the rest, so a value made of it meets every byte the file has
// to carry.
std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST_F(RegistryTest, EveryKindOfValueSurvivesTheFile) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // Each row strains the file's text form in its own way: a dword with its top bit set, quotes and
  // line breaks in names and data, a string of only its NUL, no bytes at all, a REG_DWORD of two
  // bytes that cannot be written as a number, and the unnamed default value.
  const std::vector<Case> cases = {
      {"Count", REG_DWORD, Bytes("\x2a\x00\x00\x80")},
      {"Player", REG_SZ, Bytes("Lisa \"the\" \\great\\\n\t\xe9\0")},
      {"Empty", REG_SZ, Bytes("\0")},
      {"Blob", REG_BINARY, AllBytes()},
      {"Nothing", REG_BINARY, ""},
      {"Short dword", REG_DWORD, "\x01\x02"},
      {"Odd type", 7, Bytes("a\0b\0\0")},
      {"name \"with\" \\ and\nbreak\xff", REG_SZ, Bytes("x\0")},
      {"", REG_SZ, Bytes("default\0")},
  };
  HKEY key = Create("Software\\Vantor Test\\Everything");
  for (const Case& c : cases) ASSERT_EQ(Set(key, c.name, c.type, c.bytes), ERROR_SUCCESS) << c.name;

  // Dropping the cache makes the reads below come from the file instead of memory. The handle
  // opened before must still work afterwards, as it is used again without reopening.
  vt::registry::ForgetCache();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [type, bytes] = Get(key, c.name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST_F(RegistryTest, StringsAlwaysKeepTheirTerminator) {
  HKEY key = Create("Software\\Vantor");
  ASSERT_EQ(Set(key, "Name", REG_SZ, "abc"), ERROR_SUCCESS);  // set without the NUL
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // Three bytes were set and four are reported: the missing NUL was added.
  EXPECT_EQ(size, 4u);

  char small[3] = {'?', '?', '?'};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  // A buffer of three is too small for four bytes, and size now tells the caller how much to
  // allocate for the next try.
  EXPECT_EQ(size, 4u);

  char exact[4];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(exact, "abc");

  // A data buffer without a size pointer is refused, as the call could not know how much room
  // there is.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  HKEY written = Create("Software\\Vantor\\Game");
  ASSERT_EQ(SetDword(written, "Volume", 3), ERROR_SUCCESS);
  HKEY read = Open("SOFTWARE\\vantor\\GAME", KEY_ALL_ACCESS);
  EXPECT_EQ(Get(read, "VOLUME").second, Bytes("\x03\0\0\0"));
  // This must change the existing value, not add one beside it. Below, index 1 answers that there
  // are no more items, and the read through the first handle sees 4.
  ASSERT_EQ(SetDword(read, "volume", 4), ERROR_SUCCESS);

  char name[32];
  DWORD nameSize = sizeof name;
  ASSERT_EQ(RegEnumValueA(written, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Volume");
  // The size goes in as the buffer's room and comes out as the name's length, so it is set again
  // before each call.
  nameSize = sizeof name;
  EXPECT_EQ(RegEnumValueA(written, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(Get(written, "Volume").second, Bytes("\x04\0\0\0"));

  DWORD disposition = 0;
  HKEY again = nullptr;
  // With every part of the path spelled differently, the existing key must still be found. The
  // disposition proves that no second key was made, and the subkey keeps the spelling it was
  // created with.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\VANTOR", 0, nullptr, 0, KEY_READ, nullptr, &again,
                            &disposition),
            ERROR_SUCCESS);
  opened.push_back(again);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(SubkeyNames(again), std::vector<std::string>{"Game"});
}

TEST_F(RegistryTest, CreateMakesEveryMissingKeyOnTheWay) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // The doubled and the trailing backslash add no empty keys: the path means A, then B, then C, as
  // the listing of A\B confirms.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A\\\\B\\C\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  opened.push_back(key);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  HKEY middle = Open("A\\B");
  EXPECT_EQ(SubkeyNames(middle), std::vector<std::string>{"C"});

  HKEY relative = nullptr;
  EXPECT_EQ(RegOpenKeyExA(middle, "c", 0, KEY_READ, &relative), ERROR_SUCCESS);
  opened.push_back(relative);
  // The variable is reused after its first handle was stored in opened, so nothing is lost when
  // the failed open sets it to null.
  EXPECT_EQ(RegOpenKeyExA(middle, "D", 0, KEY_READ, &relative), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(relative, nullptr);
}

TEST_F(RegistryTest, EnumerationIsSortedAndStable) {
  HKEY parent = Create("Software\\Order");
  // The names are created out of order and in mixed case, and the handles closed at once, so the
  // order seen later can come only from the registry.
  for (const char* name : {"beta", "Alpha", "gamma", "Delta"}) RegCloseKey(Create(name, KEY_ALL_ACCESS, parent));
  for (const char* name : {"z", "a", "m"}) ASSERT_EQ(SetDword(parent, name, 1), ERROR_SUCCESS);

  // The sort ignores case. Sorting by byte value would put Delta before beta, since capitals come
  // first in ASCII.
  const std::vector<std::string> expected = {"Alpha", "beta", "Delta", "gamma"};
  EXPECT_EQ(SubkeyNames(parent), expected);
  vt::registry::Reset();
  EXPECT_EQ(SubkeyNames(Open("Software\\Order")), expected);  // the same after a fresh read

  std::vector<std::string> values;
  char name[8];
  DWORD size = sizeof name;
  // The condition opens the key anew at each step, so the order of values must hold across
  // handles, not just within one. TearDown closes them all. The size is restored in the step
  // expression because the call overwrites it.
  for (DWORD i = 0; RegEnumValueA(Open("Software\\Order"), i, name, &size, nullptr, nullptr, nullptr,
                                  nullptr) == ERROR_SUCCESS;
       ++i, size = sizeof name) {
    values.push_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"z", "a", "m"}));  // in the order they were set

  HKEY key = Open("Software\\Order");
  // Five characters hold a name of four and its NUL: "Alpha" would need six and is refused, while
  // "beta" just fits. The length reported for it, 4, leaves out the NUL.
  char tiny[5];
  DWORD tinySize = sizeof tiny;
  EXPECT_EQ(RegEnumKeyExA(key, 0, tiny, &tinySize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  tinySize = sizeof tiny;
  EXPECT_EQ(RegEnumKeyExA(key, 1, tiny, &tinySize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(tinySize, 4u);
  // Four subkeys have indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(RegEnumKeyA(key, 4, tiny, sizeof tiny), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  HKEY parent = Create("Software\\Deletes");
  HKEY child = Create("Child", KEY_ALL_ACCESS, parent);
  RegCloseKey(Create("Grandchild", KEY_ALL_ACCESS, child));
  ASSERT_EQ(SetDword(child, "Value", 1), ERROR_SUCCESS);

  // Values are deleted without regard to case too; the second delete then finds nothing, and says
  // so.
  EXPECT_EQ(RegDeleteValueA(child, "VALUE"), ERROR_SUCCESS);
  LONG error = ERROR_SUCCESS;
  Get(child, "Value", &error);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueA(child, "Value"), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteKeyA(parent, "Child"), ERROR_ACCESS_DENIED);  // it still has a subkey
  EXPECT_EQ(RegDeleteKeyA(parent, "Child\\Grandchild"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(parent, "Child\\Grandchild"), ERROR_FILE_NOT_FOUND);
  // An empty path is refused and does not stand for the parent key itself.
  EXPECT_EQ(RegDeleteKeyA(parent, ""), ERROR_INVALID_PARAMETER);
  // With its subkey gone the key can be deleted, even though the handle child is still open on it.
  EXPECT_EQ(RegDeleteKeyA(parent, "child"), ERROR_SUCCESS);

  // A handle to the deleted key stays a handle, but its key is gone.
  EXPECT_EQ(SetDword(child, "Value", 2), ERROR_KEY_DELETED);
  HKEY reopened = nullptr;
  EXPECT_EQ(RegOpenKeyExA(parent, "Child", 0, KEY_READ, &reopened), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(SubkeyNames(parent).empty());
}

TEST_F(RegistryTest, BadHandlesAreRefused) {
  HKEY closed = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Closed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &closed, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);

  // Four ways to be wrong: null, a handle that was valid until it was closed, a number that was
  // never handed out, and a predefined root for which this registry keeps no hive.
  const HKEY bad[] = {nullptr, closed, reinterpret_cast<HKEY>(0x1234), HKEY_CLASSES_ROOT};
  for (HKEY key : bad) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(key));
    HKEY out = nullptr;
    DWORD size = 0;
    char name[16];
    EXPECT_EQ(RegOpenKeyExA(key, "x", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExA(key, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, "x", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueA(key, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(key, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name), ERROR_INVALID_HANDLE);
    size = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // Closing is refused like the other calls, so a second close of the same key is reported and
    // does no harm to the loop's later cases.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // the roots are always open
}

TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites) {
  // Inner has to exist, so that deleting it below fails for want of access and not because it is
  // missing.
  RegCloseKey(Create("Software\\Locked\\Inner"));
  HKEY key = Open("Software\\Locked", KEY_READ);
  // The file's text is compared after the refused calls, which shows that none of them wrote
  // anything before answering.
  const std::string before = vt::test::ReadFile(HiveFile());

  HKEY out = nullptr;
  EXPECT_EQ(SetDword(key, "x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(key, "x"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(key, "Inner"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(vt::test::ReadFile(HiveFile()), before);

  // Access belongs to the handle, not to the key: the same key takes a write through this one, yet
  // refuses to be read through it.
  HKEY writeOnly = Open("Software\\Locked", KEY_SET_VALUE);
  EXPECT_EQ(SetDword(writeOnly, "x", 1), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(writeOnly, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, ReadingNeverCreatesFiles) {
  // UseFolder does not make the folder, and the calls below must treat its absence as an empty
  // registry, not as an error of its own.
  UseFolder(folder / "not yet");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(HKEY_LOCAL_MACHINE, "x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  char name[8];
  // A root exists even without a file, so listing it ends at once instead of failing with a
  // missing key.
  EXPECT_EQ(RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
  // Nor does deleting what is not there.
  EXPECT_EQ(RegDeleteValueA(HKEY_CURRENT_USER, "x"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(folder / "not yet"));
}

TEST_F(RegistryTest, HivesAreSeparateFilesThatOutliveTheProcess) {
  ASSERT_EQ(SetDword(Create("Software\\User"), "Mine", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(Create("SYSTEM\\CurrentControlSet\\Services\\vga", KEY_ALL_ACCESS, HKEY_LOCAL_MACHINE),
                     "Start", 2),
            ERROR_SUCCESS);
  EXPECT_EQ(fs::path(vt::registry::HiveFile(HKEY_CURRENT_USER)).parent_path(), folder);
  // One write to each root has made one file each, and nothing else is left beside them.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"current_user.reg", "local_machine.reg"}));

  vt::registry::Reset();  // as a new process would see it
  EXPECT_EQ(Get(Open("Software\\User"), "Mine").second, Bytes("\x01\0\0\0"));
  HKEY machine = nullptr;
  // The key made under the current user must not show up under the local machine.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\User", 0, KEY_READ, &machine), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "system\\currentcontrolset\\services", 0, KEY_READ, &machine),
            ERROR_SUCCESS);
  opened.push_back(machine);
  EXPECT_EQ(SubkeyNames(machine), std::vector<std::string>{"vga"});
}

TEST_F(RegistryTest, AChangedFileIsReadAgain) {
  HKEY key = Create("Software\\Shared");
  ASSERT_EQ(SetDword(key, "Round", 1), ERROR_SUCCESS);
  // The text with Round at 1 is saved, then Round moves on to 2, so that memory and the file put
  // in place below disagree.
  const std::string first = vt::test::ReadFile(HiveFile());
  ASSERT_EQ(SetDword(key, "Round", 2), ERROR_SUCCESS);

  // Another program puts its hive in place, atomically as we do.
  WriteAll(folder / "other.tmp", first);
  // The rename swaps the file in one step, so no reader can meet it half written. No Reset
  // follows: the registry has to notice the change by itself, through a handle that was open all
  // along.
  fs::rename(folder / "other.tmp", HiveFile());
  EXPECT_EQ(Get(key, "Round").second, Bytes("\x01\0\0\0"));

  // Switching the folder switches the hives.
  UseFolder(folder / "elsewhere");
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, WritesLeaveNoTemporaryFiles) {
  HKEY key = Create("Software\\Many");
  for (DWORD i = 0; i < 20; ++i) ASSERT_EQ(SetDword(key, "n", i), ERROR_SUCCESS);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"current_user.reg"});
}

TEST_F(RegistryTest, AFolderThatCannotBeMadeFailsTheWrite) {
  // A plain file stands where a parent folder would have to be, so no folder can be made below it.
  WriteAll(folder.parent_path() / "plain file", "not a folder");
  UseFolder(folder.parent_path() / "plain file" / "registry");
  HKEY key = nullptr;
  // Only failure is required here, not a particular code.
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
  EXPECT_NE(SetDword(HKEY_CURRENT_USER, "x", 1), ERROR_SUCCESS);
  DWORD size = 0;
  // The value that could not be written must not linger in memory, where a read would find it.
  EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

// A valid hive to cut and spoil.
std::string ValidHiveText(const fs::path& scratch) {
  // This is a free function without access to the fixture's UseFolder, so it does the same two
  // steps itself. The registry stays pointed at scratch afterwards, and the caller has to choose
  // its own folder again.
  setenv("VANTOR_REGISTRY_DIR", scratch.c_str(), 1);
  vt::registry::Reset();
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vantor", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // The text has 18 characters; 19 takes in its NUL.
  RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("a long enough text"), 19);
  RegCloseKey(key);
  return vt::test::ReadFile(vt::registry::HiveFile(HKEY_CURRENT_USER));
}

TEST_F(RegistryTest, DamagedFilesKeepWhatPrecedesTheDamageAndAreKeptAside) {
  const std::string valid = ValidHiveText(folder.parent_path() / "valid");
  std::string noise;
  // A fixed formula gives the same noise in each run, starting 13, 252, 235. As 7919 is odd, any
  // 256 steps in a row pass through every byte value once.
  for (int i = 0; i < 600; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  struct Case {
    const char* what;
    std::string content;
    bool keyKept;    // "Software\\Vantor", whose line comes before the damage or not
    bool valueKept;  // its value "Name"
  };
  // The cuts of the valid text decide what survives. Six characters into the value's text leaves
  // "a long" without a closing quote, so the key stands and the value is lost; cutting at the last
  // "end" leaves both lines whole. The rows written out by hand never hold Software\Vantor, so
  // both flags are false for them.
  const std::vector<Case> damaged = {
      {"empty", "", false, false},
      {"garbage", "this is not a hive\n", false, false},
      {"binary noise", noise, false, false},
      {"truncated", valid.substr(0, valid.find("a long enough") + 6), true, false},
      {"missing end", valid.substr(0, valid.rfind("end")), true, true},
      {"after end", valid + "key 1 \"Extra\"\n", true, true},
      {"bad escape", "VANTOR-REGISTRY 1\nkey \"a\\q\"\nend\n", false, false},
      {"dword too big", "VANTOR-REGISTRY 1\nkey\nvalue \"n\" dword 99999999999\nend\n", false, false},
      {"odd hex", "VANTOR-REGISTRY 1\nkey\nvalue \"n\" binary \"abc\"\nend\n", false, false},
      {"value before key", "VANTOR-REGISTRY 1\nvalue \"n\" dword 1\nkey\nend\n", false, false},
      {"unterminated string", "VANTOR-REGISTRY 1\nkey \"Software\nend\n", false, false},
  };
  const auto expectKept = [&](const Case& c) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vantor", 0, KEY_READ, &key),
              c.keyKept ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    // A key that is rightly absent leaves the handle null, and there is no value to look at. The
    // ASSERT above leaves only this lambda, not the test.
    if (!key) return;
    opened.push_back(key);
    LONG error = ERROR_SUCCESS;
    const auto name = Get(key, "Name", &error);
    EXPECT_EQ(error, c.valueKept ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    if (c.valueKept) {
      EXPECT_EQ(name.second, Bytes("a long enough text\0"));
    }
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    // Each case has a folder of its own, so the copy kept aside gets the plain name
    // "current_user.reg.damaged" and no number.
    const fs::path dir = folder / c.what;
    fs::create_directories(dir);
    // The folder is switched before the file is written, because HiveFile() answers for the folder
    // in use.
    UseFolder(dir);
    WriteAll(HiveFile(), c.content);

    expectKept(c);
    EXPECT_EQ(vt::test::ReadFile(HiveFile()), c.content);  // reading leaves it alone

    // The first write is what moves the damaged file aside and puts a new one in its place.
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, "Fresh", 5), ERROR_SUCCESS);
    EXPECT_EQ(vt::test::ReadFile(dir / "current_user.reg.damaged"), c.content);
    // Without this the checks below could be met from memory and would say nothing about the new
    // file.
    vt::registry::Reset();
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Fresh").second, Bytes("\x05\0\0\0"));
    expectKept(c);  // what was kept is in the new file as well
  }
  // A valid file is no damage: it is read, not kept aside; nor is one that lost its final newline.
  for (const std::string& content : {valid, valid.substr(0, valid.size() - 1)}) {
    // Both rounds share the folder in which the valid text was made; WriteAll replaces the hive
    // each time, and no damaged copy may appear in either.
    UseFolder(folder.parent_path() / "valid");
    WriteAll(HiveFile(), content);
    EXPECT_EQ(Get(Open("Software\\Vantor"), "Name").second, Bytes("a long enough text\0"));
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, "Fresh", 5), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "valid" / "current_user.reg.damaged"));
  }
}

TEST_F(RegistryTest, AFailedWriteLeavesTheOldFileAsItWas) {
  const std::string damaged = "damaged hive\n";
  // The hive starts out damaged, so the write has two things to do: keep the old file aside and
  // put a new one in place. When the new one fails, the old one must not have been moved already.
  WriteAll(HiveFile(), damaged);
  {
    // The full disk lasts only for this block, so the checks after it run under normal conditions.
    const vt::test::FullDisk full;  // the new file cannot be written
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "x", 1), ERROR_DISK_FULL);
  }
  EXPECT_EQ(vt::test::ReadFile(HiveFile()), damaged);
  // No copy of it, no temporary file, no lock file.
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"current_user.reg"});
  DWORD size = 0;
  // The failed write must not leave its value in memory either: a read answers as the file on disk
  // does.
  EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

}  // namespace
