/*
 * Gives each test built on the fixture its own temporary directory, split into a save and a res
 * folder, and points the shared FileUtils at both before the test body runs. Tests place input
 * files through the path helpers and WriteBytes, then read back what the code under test stored. A
 * derived fixture with its own SetUp must call this one before it uses a path, because the helpers
 * build on m_root.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"

// A fresh writable folder and a fresh resource folder per test, removed afterwards.
class TempStorageFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X characters in place, so the string must be writable and holds
        // the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        std::filesystem::create_directory(m_root / "save");
        std::filesystem::create_directory(m_root / "res");
        engine::FileUtils::shared().setWritablePath((m_root / "save").string() + "/");
        engine::FileUtils::shared().setResourceRoot((m_root / "res").string());
    }

    void TearDown() override
    {
        std::error_code ignored;
        // With an error_code, a failed removal is reported there instead of thrown out of
        // TearDown.
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path SavePath(const std::string& name) const { return m_root / "save" / name; }
    std::filesystem::path ResourcePath(const std::string& name) const { return m_root / "res" / name; }

    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        // Names may contain subfolders, as in Text/Text_En, and ofstream does not create missing
        // directories.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Every name in the writable folder, hidden ones included.
    std::vector<std::string> SaveFolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root / "save")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path m_root;
};
