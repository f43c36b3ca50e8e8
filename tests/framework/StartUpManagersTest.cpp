/*
 * Runs the two native entry points as the platform would at launch and then checks which manager
 * singletons exist. Two tables pair each manager's name with a check of its instance pointer:
 * those in the first must exist afterwards, those in the second must not. As the singletons last
 * beyond a single test, the result counts only if none existed before.
 */
#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Framework/CConfigManager.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBillingManager.h"
#include "Services/CContentManager.h"
#include "Services/CGameCenterManager.h"
#include "Services/CGiftManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServerManager.h"
#include "Services/CServiceSettings.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "TempStorageFolders.h"

namespace {

// The name is for failure messages; the function pointer lets managers of different types share
// one table.
struct Manager
{
    const char* name;
    bool (*exists)();
};

// Reads the instance pointer directly, because GetSingleton would create the very manager whose
// absence is being checked.
template <class T>
bool Exists()
{
    return CSingleton<T>::m_pInstance != nullptr;
}

// The thirteen managers the launch and the registration create, and the service settings, which the
// start-up reads too.
const std::vector<Manager> kMadeAtStartUp = {
    {"CSpriteManager", &Exists<CSpriteManager>},     {"CSocialManager", &Exists<CSocialManager>},
    {"CTextManager", &Exists<CTextManager>},         {"CAnalyticsManager", &Exists<CAnalyticsManager>},
    {"CBillingManager", &Exists<CBillingManager>},   {"CSoundManager", &Exists<CSoundManager>},
    {"CItemDataManager", &Exists<CItemDataManager>}, {"CContentManager", &Exists<CContentManager>},
    {"CUserDataManager", &Exists<CUserDataManager>}, {"CConfigManager", &Exists<CConfigManager>},
    {"CNewsManager", &Exists<CNewsManager>},         {"CTourManager", &Exists<CTourManager>},
    {"CSceneManager", &Exists<CSceneManager>},       {"CServiceSettings", &Exists<CServiceSettings>},
};

// Made later by the first screen or service that uses them.
const std::vector<Manager> kMadeLater = {
    {"CServerManager", &Exists<CServerManager>},         {"CEffectManager", &Exists<CEffectManager>},
    {"CTutorialManager", &Exists<CTutorialManager>},     {"CGiftManager", &Exists<CGiftManager>},
    {"CGameCenterManager", &Exists<CGameCenterManager>},
};

using StartUpManagers = TempStorageFolders;

// Needs a process of its own, in which no manager exists yet (CTest runs every test alone).
TEST_F(StartUpManagers, TheLaunchMakesExactlyTheStartUpManagers)
{
    // Both tables are checked first: a leftover instance would let the first check below pass, or
    // the second fail, without the launch having made it.
    for (const auto* list : {&kMadeAtStartUp, &kMadeLater}) {
        for (const Manager& manager : *list) {
            ASSERT_FALSE(manager.exists())
                << manager.name << " exists before the launch: run this test alone";
        }
    }
    engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
    // JNI_OnLoad runs when the library is loaded, so it comes before any native method such as
    // nativeInit.
    ASSERT_EQ(JNI_OnLoad(nullptr, nullptr), JNI_VERSION_1_4);
    Java_org_quorvix_engine_GameRenderer_nativeInit(nullptr, nullptr, 720, 1280);

    // Only managers named in a table are looked at, so a new one has to be added to the right
    // table to be covered.
    for (const Manager& manager : kMadeAtStartUp) {
        EXPECT_TRUE(manager.exists()) << manager.name;
    }
    for (const Manager& manager : kMadeLater) {
        EXPECT_FALSE(manager.exists()) << manager.name;
    }
}

}  // namespace
