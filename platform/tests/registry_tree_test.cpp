#include <gtest/gtest.h>

#include "kalio/platform/errors.h"
#include "kalio/sim/registry_tree.h"

using namespace kalio::platform;
using kalio::sim::RegistryTree;

namespace {

class RegistryTreeTest : public ::testing::Test {
 protected:
  std::shared_ptr<RegistryTree> tree = std::make_shared<RegistryTree>();

  std::unique_ptr<RegistryKey> Open(const std::wstring& path, RegistryView view = RegistryView::Default) {
    std::unique_ptr<RegistryKey> key;
    EXPECT_EQ(tree->OpenKey(RegistryRoot::LocalMachine, path, view, RegistryAccess::Read, key), kErrorSuccess)
        << "open";
    return key;
  }
};

TEST_F(RegistryTreeTest, NamesCompareWithoutCaseAndSubKeysListInNameOrder) {
  tree->PutString(RegistryRoot::LocalMachine, L"Enum\\DISPLAY\\KAL5200\\b", L"Driver", L"{guid}\\0001");
  tree->PutString(RegistryRoot::LocalMachine, L"Enum\\DISPLAY\\KAL5200\\A", L"Driver", L"{guid}\\0000");
  auto key = Open(L"enum\\display\\kal5200");
  ASSERT_TRUE(key);
  std::wstring name;
  ASSERT_EQ(key->EnumSubKey(0, name), kErrorSuccess);
  EXPECT_EQ(name, L"A");
  ASSERT_EQ(key->EnumSubKey(1, name), kErrorSuccess);
  EXPECT_EQ(name, L"b");
  EXPECT_EQ(key->EnumSubKey(2, name), kErrorNoMoreItems);

  auto instance = Open(L"ENUM\\DISPLAY\\KAL5200\\B");
  std::wstring driver;
  ASSERT_EQ(instance->QueryString(L"driver", driver), kErrorSuccess);
  EXPECT_EQ(driver, L"{guid}\\0001");
  EXPECT_EQ(instance->QueryString(L"EDID", driver), kErrorFileNotFound);
}

TEST_F(RegistryTreeTest, RefusedViewsFailWhileOthersOpen) {
  tree->PutBinary(RegistryRoot::LocalMachine, L"Key", L"EDID", {1, 2, 3});
  tree->RefuseView(RegistryView::Default, true);
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(tree->OpenKey(RegistryRoot::LocalMachine, L"Key", RegistryView::Default, RegistryAccess::Read, key),
            kErrorAccessDenied);
  ASSERT_EQ(OpenKeyWithViewFallback(*tree, RegistryRoot::LocalMachine, L"Key", key), kErrorSuccess);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(key->QueryBinary(L"edid", bytes), kErrorSuccess);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));

  tree->RefuseView(RegistryView::Force64, true);
  tree->RefuseView(RegistryView::Force32, true);
  EXPECT_EQ(OpenKeyWithViewFallback(*tree, RegistryRoot::LocalMachine, L"Key", key), kErrorAccessDenied);
}

TEST_F(RegistryTreeTest, WritesNeedWriteAccessAndDeletedKeysStaySafeForOpenHandles) {
  std::unique_ptr<RegistryKey> created;
  ASSERT_EQ(tree->CreateKey(RegistryRoot::LocalMachine, L"A\\B\\C", RegistryView::Default, created), kErrorSuccess);
  EXPECT_EQ(created->SetBinary(L"EDID", {0}), kErrorSuccess);
  auto readOnly = Open(L"A\\B\\C");
  EXPECT_EQ(readOnly->SetString(L"x", L"y"), kErrorAccessDenied);
  EXPECT_EQ(readOnly->DeleteValue(L"EDID"), kErrorAccessDenied);
  EXPECT_EQ(created->SetString(L"Gone", L"soon"), kErrorSuccess);
  EXPECT_EQ(created->DeleteValue(L"GONE"), kErrorSuccess);
  EXPECT_EQ(created->DeleteValue(L"Gone"), kErrorFileNotFound);
  std::wstring text;
  EXPECT_EQ(readOnly->QueryString(L"Gone", text), kErrorFileNotFound);

  EXPECT_EQ(tree->DeleteTree(RegistryRoot::LocalMachine, L"A\\B", RegistryView::Default), kErrorSuccess);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readOnly->QueryBinary(L"EDID", bytes), kErrorFileNotFound);
  EXPECT_EQ(created->SetBinary(L"EDID", {1}), kErrorInvalidHandle);
  std::unique_ptr<RegistryKey> gone;
  EXPECT_EQ(tree->OpenKey(RegistryRoot::LocalMachine, L"A\\B\\C", RegistryView::Default, RegistryAccess::Read, gone),
            kErrorFileNotFound);
  EXPECT_EQ(tree->DeleteTree(RegistryRoot::LocalMachine, L"A\\B", RegistryView::Default), kErrorFileNotFound);
}

}  // namespace
