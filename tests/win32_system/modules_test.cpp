// Modules: the test module loaded by its ".dll" name, its decorated factory found through its
// alias table, reference counts, and the platform library answering for the system libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "module/loadable_module.h"
#include "vantor/module_exports.h"
#include "vantor/backend.h"
#include "vantor/platform.h"
#include "vantor/resources.h"

namespace {

// Exercises module loading, export lookup, resources and file names with a real test module that
// lies beside the program. The fixture loads it in SetUp and frees it in TearDown, so a ModuleTest
// body starts with one reference; a body that loads again gives that reference back, and one that
// drops the last must also clear the handle. The plain Modules tests need no test module: they
// cover the platform library, the program itself and names that cannot be loaded. Failures are
// checked twice, by the Win32 code and by the text in LastModuleError.
constexpr const char* kModuleName = "RELEASE_TestModule.dll";
// The module's alias table is built from the same constant, so both sides change together.
constexpr const char* kFactoryName = kCreateEngineExport;

std::string ProgramFolder() { return std::filesystem::path(vt::ExecutablePath()).parent_path(); }

std::string FileNameOf(HMODULE module) {
  char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // Built from the returned length, so a failed call, which returns 0, gives an empty string
  // instead of reading an unwritten buffer.
  return std::string(path, length);
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(kModuleName);
    // A fatal failure here skips the test body but not TearDown, which is why that one tests the
    // handle for null.
    ASSERT_NE(module, nullptr) << vt::LastModuleError();
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  HMODULE module = nullptr;
};

TEST_F(ModuleTest, FindsTheDecoratedFactoryThroughTheAliasTable) {
  using Factory = TestEngine* (*)();
  const auto create = reinterpret_cast<Factory>(GetProcAddress(module, kFactoryName));
  ASSERT_NE(create, nullptr) << vt::LastModuleError();
  // The magic number shows that the address really leads to the module's factory, not merely to
  // something that is not null.
  EXPECT_EQ(create()->magic, kTestEngineMagic);

  using Answer = int (*)();
  // This export is not in the alias table, so it has to be found by its plain symbol name.
  const auto answer = reinterpret_cast<Answer>(GetProcAddress(module, "vt_test_module_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // Lookups that succeed must leave no reason behind.
  EXPECT_TRUE(vt::LastModuleError().empty());
}

TEST_F(ModuleTest, IsKnownByItsNameAndPath) {
  EXPECT_EQ(FileNameOf(module), ProgramFolder() + "/" + kModuleName);
  EXPECT_EQ(GetModuleHandleA("release_testmodule.DLL"), module);
  // Loading by full path, with a backslash before the name, finds the module already loaded and
  // adds a reference, which the next line returns.
  EXPECT_EQ(LoadLibraryA((ProgramFolder() + "\\" + kModuleName).c_str()), module);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, MissingExportsFailWithAReason) {
  const struct {
    HMODULE module;
    LPCSTR name;
    DWORD error;
  } cases[] = {
      {module, "NoSuchExport", ERROR_PROC_NOT_FOUND},
      {module, "malloc", ERROR_PROC_NOT_FOUND},  // the C library's, not the module's own
      {module, "?CreateEngine@@YAPAVIENGINE@@XY", ERROR_PROC_NOT_FOUND},
      {module, MAKEINTRESOURCEA(1), ERROR_PROC_NOT_FOUND},
      {module, nullptr, ERROR_PROC_NOT_FOUND},
      {reinterpret_cast<HMODULE>(0x4242), "vt_test_module_answer", ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Reset so that the code read below can only come from this lookup. The last case names an
    // export that exists, yet the unknown handle must be reported rather than a missing name.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(vt::LastModuleError().empty());
  }
}

TEST_F(ModuleTest, StaysLoadedUntilTheLastFree) {
  // The count goes from 1 to 2 here and back to 1 with the first free, so exports and resources
  // must still be found; the second free takes it to 0.
  HMODULE again = LoadLibraryA(kModuleName);
  EXPECT_EQ(again, module);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_NE(GetProcAddress(module, kFactoryName), nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(kModuleDialogId), RT_DIALOG), nullptr);

  EXPECT_TRUE(FreeLibrary(module));
  // The old handle value is passed on purpose: lookups must recognise that it no longer names a
  // loaded module.
  EXPECT_EQ(GetProcAddress(module, kFactoryName), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(kModuleDialogId), RT_DIALOG), nullptr);
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA(kModuleName), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  // The last reference is gone, so TearDown must not free the handle again.
  module = nullptr;
}

TEST_F(ModuleTest, CarriesItsOwnResources) {
  const HRSRC dialog = FindResourceA(module, MAKEINTRESOURCEA(kModuleDialogId), RT_DIALOG);
  ASSERT_NE(dialog, nullptr);
  // The size is 18: the 17 characters of "module dialog 101" and the terminator, which the string
  // comparison below depends on.
  EXPECT_EQ(SizeofResource(module, dialog), sizeof kModuleDialogData);
  EXPECT_STREQ(static_cast<const char*>(LoadResourceData(module, dialog)), kModuleDialogData);
  // The program's table is another one, and a module's resource is not the program's.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(kModuleDialogId), RT_DIALOG), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, dialog), 0u);
}

TEST(Modules, MissingModulesFailWithAReason) {
  for (const char* name : {"RELEASE_Missing.dll", "/no/such/folder/x.dll", "C:\\nowhere\\y.dll", ""}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND)) << name;
    // The reason has to name the module that was asked for.
    EXPECT_NE(vt::LastModuleError().find(name), std::string::npos) << vt::LastModuleError();
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(Modules, ThePlatformAnswersForTheSystemLibraries) {
  HMODULE user = GetModuleHandleA("user32.dll");
  ASSERT_NE(user, nullptr);
  // One library stands for several system names, so both names, in either case, give the same
  // handle.
  EXPECT_EQ(GetModuleHandleA("KERNEL32.DLL"), user);
  EXPECT_EQ(GetProcAddress(user, "EnumDisplayDevicesA"), reinterpret_cast<FARPROC>(&EnumDisplayDevicesA));
  EXPECT_EQ(GetProcAddress(user, "EnumDisplaySettingsA"), reinterpret_cast<FARPROC>(&EnumDisplaySettingsA));
  EXPECT_EQ(GetProcAddress(user, "NoSuchFunctionA"), nullptr);
  EXPECT_EQ(vt::ModuleFromAddress(reinterpret_cast<const void*>(&LoadLibraryA)), user);
  EXPECT_TRUE(FreeLibrary(user));  // never really freed
  EXPECT_EQ(GetModuleHandleA("user32.dll"), user);
  EXPECT_NE(GetProcAddress(user, "EnumDisplayDevicesA"), nullptr);
}

TEST(Modules, TheProgramIsAModuleToo) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  // Static, so that it lies in the program's own image; a variable on the stack would belong to no
  // module.
  static const int local = 0;
  EXPECT_EQ(vt::ModuleFromAddress(&local), program);
  EXPECT_EQ(vt::ModuleFromAddress(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("test_win32_system"), program);
  EXPECT_EQ(FileNameOf(nullptr), vt::ExecutablePath());
  EXPECT_EQ(FileNameOf(program), vt::ExecutablePath());
}

TEST(Modules, FileNamesAreTruncatedAsWin32Does) {
  const std::string path = vt::ExecutablePath();
  const auto length = static_cast<DWORD>(path.size());
  // The answer is the length without the terminator when the path fits, else the buffer size: a
  // size of 5 holds 4 characters and a terminator and answers 5. A size equal to the length is
  // already one too small.
  const struct {
    DWORD size;
    DWORD answer;
    std::string text;
    DWORD error;
  } cases[] = {
      {length + 1, length, path, 0},
      {length, length, path.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
      {5, 5, path.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    // The filler beyond the stated size exposes a missing terminator: the text would then run on
    // into '#' characters and differ.
    std::string buffer(c.size + 8, '#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.answer) << c.size;
    EXPECT_EQ(buffer.c_str(), c.text) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
  }
  char buffer[8];
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x4242), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

}  // namespace
