// Feeds arbitrary bytes to the game's storage-file loaders as the file they read: the first byte picks the
// file (the raw "user" file, the record, the star file, the friends' files, the tutorial file, the
// settings, the news state), the rest is its content as it lies on disk (scrambled files are unscrambled
// by the loader). Fresh managers load it; a save afterwards must work on whatever was loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "Engine/platform/FileUtils.h"
#include "Framework/CConfigManager.h"
#include "Framework/CSingleton.h"
#include "Services/CNewsManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "QuietLog.h"

namespace {

const std::string& WritableFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-fuzz-storage-XXXXXX").string();
        const char* const made = ::mkdtemp(pattern.data());
        std::string path = made != nullptr ? std::string(made) + "/" : std::string("./");
        engine::FileUtils::shared().setWritablePath(path);
        return path;
    }();
    return folder;
}

void Put(const std::string& name, const std::uint8_t* data, const std::size_t size)
{
    std::ofstream out(WritableFolder() + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // Every input starts from an empty folder, so one input never sees what the saves of another left.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(WritableFolder(), ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
    // The tutorial file is named after the process's player.
    CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName = "p";

    static constexpr const char* kFiles[] = {"user", "p.u2", "pi", "p.f", "p.if", "p.trl", "set", "news.n"};
    const std::string name = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
    Put(name, data + 1, size - 1);

    CUserDataManager user;
    user.LoadUserFile();
    if (user.m_strSaveName.empty()) {
        user.m_strSaveName = "p";
    }
    user.LoadUserData();
    user.LoadUserFriendData();
    user.LoadInvitedFriendData();
    user.SaveUserData();
    user.SaveUserFriendData();

    CConfigManager settings;
    settings.Load();
    CNewsManager news;
    news.Load();
    CTutorialManager tutorials;
    tutorials.Load();
    return 0;
}
