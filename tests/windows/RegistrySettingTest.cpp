// SPDX-License-Identifier: MIT
// The IPv4/IPv6 mode in the registry, read back through the registry API:
// the value's type is what other programs reading the key rely on.

#include "settings/IpVersionSetting.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

namespace {

const wchar_t* const kKey = L"Software\\Caldrimo\\Nimbrel";
const wchar_t* const kValue = L"IPv";

struct RawValue
{
    DWORD type = REG_NONE;
    DWORD data = 0;
};

// Any type is let through, so that the tests can check the type themselves. A missing key, a
// missing value and data longer than four bytes all give nullopt.
std::optional<RawValue> readRaw()
{
    RawValue raw;
    DWORD size = sizeof raw.data;
    if (::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_ANY, &raw.type, &raw.data, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return raw;
}

// Opens the key instead of creating it, so that asking leaves the registry as it was.
bool keyExists()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// Each test starts without the key; a value a user had is put back.
class RegistrySetting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both have to be read before the key is deleted. The key's presence is kept apart from
        // the value, because a key may exist without it.
        m_hadKey = keyExists();
        m_saved = readRaw();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        // A key that held no value is created again too. Without a former key m_key stays null and
        // the steps below do nothing.
        if (m_hadKey)
            ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &m_key,
                              nullptr);
        if (m_key && m_saved)
            ::RegSetValueExW(m_key, kValue, 0, m_saved->type,
                             reinterpret_cast<const BYTE*>(&m_saved->data), sizeof m_saved->data);
        if (m_key)
            ::RegCloseKey(m_key);
    }

private:
    bool m_hadKey = false;
    std::optional<RawValue> m_saved;
    HKEY m_key = nullptr;
};

TEST_F(RegistrySetting, WrittenModeIsADword)
{
    // No key means no setting at all, while a key without the value reads as 0 further down.
    EXPECT_EQ(readIpVersionSetting(), std::nullopt);
    createIpVersionKey();
    EXPECT_TRUE(keyExists());
    EXPECT_EQ(readRaw(), std::nullopt); // created without values
    EXPECT_EQ(readIpVersionSetting(), 0);

    // Writing 0 after 1 shows that 0 is really stored and replaces the old value, as a missing
    // value would read as 0 as well.
    for (const int ipv : {1, 0}) {
        writeIpVersionSetting(ipv);
        const std::optional<RawValue> raw = readRaw();
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(raw->data, static_cast<DWORD>(ipv));
        EXPECT_EQ(readIpVersionSetting(), ipv);
    }
}

TEST_F(RegistrySetting, DwordWrittenByOthersIsRead)
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    // Pairs of stored data and expected mode: 7 is neither mode and reads as 0.
    for (const auto& [stored, read] : {std::pair<DWORD, int>{1, 1}, {0, 0}, {7, 0}}) {
        ASSERT_EQ(::RegSetValueExW(key, kValue, 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&stored), sizeof stored),
                  ERROR_SUCCESS);
        EXPECT_EQ(readIpVersionSetting(), read) << stored;
    }
    ::RegCloseKey(key);
}

TEST_F(RegistrySetting, WriteWithoutKeyCreatesNothing)
{
    // SetUp() has removed the key, so this write finds none to put the value in.
    writeIpVersionSetting(1);
    EXPECT_FALSE(keyExists());
}

} // namespace
