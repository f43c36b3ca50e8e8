#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CUserDataManager.h"

// The screens trust their scene files: a member the code binds that the file lacks stays empty, a handler
// name that resolves to nothing leaves a dead button, and a missing timeline never reports its end where
// the code waits for it. Each file is read here through the real reader with its real layer class, in the
// scene that loads it, and held to what the code uses. The later screens add their rows to the table.

namespace {

struct SceneFileContract
{
    const char* file;
    int sceneId;  // a scene that loads the file
    int tag;      // the file's layer tag in that scene
    const char* layerKind;
    std::vector<std::string> members;   // every member the code binds
    std::vector<std::string> handlers;  // every control handler the code resolves
    std::vector<int> tags;              // the root's child tags the code uses
    std::vector<std::string> timelines;
    // The members of `members` that stayed empty after loading.
    std::function<std::vector<std::string>(CGameLayer*)> unboundMembers;
};

// Collects what a file names under its root: members whose target is the root and handler names.
void Collect(const cJSON* node, std::set<std::string>& members, std::set<std::string>& handlers)
{
    if (!cJSON_IsObject(node)) {
        return;
    }
    const cJSON* const member = cJSON_GetObjectItemCaseSensitive(node, "member");
    if (cJSON_IsObject(member)) {
        const cJSON* const target = cJSON_GetObjectItemCaseSensitive(member, "target");
        const cJSON* const name = cJSON_GetObjectItemCaseSensitive(member, "name");
        if (cJSON_IsString(target) && std::string(target->valuestring) == "root" && cJSON_IsString(name)) {
            members.insert(name->valuestring);
        }
    }
    const cJSON* const properties = cJSON_GetObjectItemCaseSensitive(node, "properties");
    const cJSON* const handler = cJSON_GetObjectItemCaseSensitive(properties, "handler");
    const auto addHandler = [&handlers](const cJSON* const entry) {
        const cJSON* const name = cJSON_GetObjectItemCaseSensitive(entry, "name");
        if (cJSON_IsString(name)) {
            handlers.insert(name->valuestring);
        }
    };
    if (cJSON_IsArray(handler)) {
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, handler)
        {
            addHandler(entry);
        }
    } else if (cJSON_IsObject(handler)) {
        addHandler(handler);
    }
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children"))
    {
        Collect(child, members, handlers);
    }
}

std::string ReadResource(const std::string& relative)
{
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Unset(const std::vector<std::pair<const char*, const void*>>& members)
{
    std::vector<std::string> names;
    for (const auto& [name, pointer] : members) {
        if (pointer == nullptr) {
            names.emplace_back(name);
        }
    }
    return names;
}

const std::vector<std::string> kTopInfoMembers = {"m_pCoinLabel",   "m_pLevelLabel", "m_pExpRateLabel",
                                                  "m_pExpBarBack", "m_pExpBar",     "m_pExpMask"};

std::vector<std::string> TopInfoUnbound(CGameLayer* const layer)
{
    auto* const bar = dynamic_cast<CTopInfoCBLayer*>(layer);
    if (bar == nullptr) {
        return kTopInfoMembers;
    }
    return Unset({{"m_pCoinLabel", bar->m_pCoinLabel},
                  {"m_pLevelLabel", bar->m_pLevelLabel},
                  {"m_pExpRateLabel", bar->m_pExpRateLabel},
                  {"m_pExpBarBack", bar->m_pExpBarBack},
                  {"m_pExpBar", bar->m_pExpBar},
                  {"m_pExpMask", bar->m_pExpMask}});
}

const std::vector<SceneFileContract>& Contracts()
{
    static const std::vector<SceneFileContract> table = {
        {"TopInfo.ccbi", CSceneManager::eSCENE_ID_MENU, 3, "CTopInfoCBLayer", kTopInfoMembers,
         {"_btCoinCharge"}, {10, 11, 12}, {}, TopInfoUnbound},
    };
    return table;
}

class SceneFilesTest : public ::testing::TestWithParam<std::size_t>
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setWritablePath(m_root.string() + "/");
        files.setResourceRoot(QVX_SOURCE_DIR "/Resources");
        files.setResourceFolder("iphone");
        files.setPopupOnMissingFile(false);
        engine::GLView* const view = engine::GLView::shared();
        view->setFrameSize({320, 480});
        view->setDesignResolution({320, 480}, engine::GLView::Fit::ShowAll);
        engine::Director::shared().setGLView(view);
        CSingleton<CTextManager>::GetSingleton()->LoadText();
        CSingleton<CSoundManager>::GetSingleton()->Load();
        for (const stSpriteRow& row : kSpriteRows) {
            CSingleton<CSpriteManager>::GetSingleton()->AddSpriteInfo(row.nID, row.szFrameName);
        }
        CSingleton<CUserDataManager>::GetSingleton()->m_strSaveName = CUserDataManager::GUEST_NAME;
        engine::MessageBox::clearRecord();
    }
    void TearDown() override
    {
        engine::TouchDispatcher::shared().cancelAllTouches();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path m_root;
};

TEST_P(SceneFilesTest, FileHoldsWhatItsLayerUses)
{
    const SceneFileContract& c = Contracts()[GetParam()];
    SCOPED_TRACE(std::string(c.file) + " in scene " + std::to_string(c.sceneId));

    const std::string text = ReadResource("ccb/" + std::string(c.file));
    cJSON* const json = cJSON_Parse(text.c_str());
    ASSERT_NE(json, nullptr) << "not JSON";
    std::set<std::string> fileMembers;
    std::set<std::string> fileHandlers;
    Collect(cJSON_GetObjectItemCaseSensitive(json, "root"), fileMembers, fileHandlers);
    std::set<std::string> fileTimelines;
    const cJSON* sequence = nullptr;
    cJSON_ArrayForEach(sequence, cJSON_GetObjectItemCaseSensitive(json, "sequences"))
    {
        const cJSON* const name = cJSON_GetObjectItemCaseSensitive(sequence, "name");
        if (cJSON_IsString(name)) {
            fileTimelines.insert(name->valuestring);
        }
    }
    cJSON_Delete(json);

    // The file names exactly the members the code binds, and only handlers the code resolves.
    EXPECT_EQ(fileMembers, std::set<std::string>(c.members.begin(), c.members.end()));
    EXPECT_EQ(fileHandlers, std::set<std::string>(c.handlers.begin(), c.handlers.end()));
    for (const std::string& timeline : c.timelines) {
        EXPECT_EQ(fileTimelines.count(timeline), 1u) << "timeline " << timeline;
    }

    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(c.sceneId);
    CGameScene* const scene = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    ASSERT_NE(scene, nullptr);
    CGameLayer* const layer = scene->GetLayer(c.tag);
    ASSERT_NE(layer, nullptr) << "the scene built no layer from the file";
    EXPECT_STREQ(layer->kindName(), c.layerKind);
    EXPECT_TRUE(engine::MessageBox::shown().empty())
        << engine::MessageBox::shown().front().title << ": " << engine::MessageBox::shown().front().text;
    EXPECT_EQ(c.unboundMembers(layer), std::vector<std::string>{}) << "members left empty or mistyped";
    for (const std::string& handler : c.handlers) {
        EXPECT_TRUE(static_cast<bool>(layer->resolveControlHandler(layer, handler))) << handler;
    }
    for (const int tag : c.tags) {
        EXPECT_NE(layer->childByTag(tag), nullptr) << "tag " << tag;
    }
    if (!c.timelines.empty()) {
        ASSERT_NE(layer->GetAnimationManager(), nullptr);
        for (const std::string& timeline : c.timelines) {
            EXPECT_TRUE(layer->GetAnimationManager()->hasSequence(timeline)) << timeline;
        }
    }
    // A frame with the layer in the running scene: nothing asserts once it runs either.
    engine::Director::shared().stepFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SceneFilesTest, ::testing::Range<std::size_t>(0, Contracts().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             const SceneFileContract& c = Contracts()[info.param];
                             std::string name = c.file;
                             name = name.substr(0, name.find('.'));
                             return name + "InScene" + std::to_string(c.sceneId);
                         });

}  // namespace
