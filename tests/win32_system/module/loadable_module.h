// What the test program and its test module share: the factory the module exports under a
// decorated name, and what the factory's object answers.
#pragma once

struct TestEngine {
  int magic;
  const char* name;
};

constexpr int kTestEngineMagic = 0x5EED;
constexpr unsigned kModuleDialogId = 101;
constexpr char kModuleDialogData[] = "module dialog 101";
