/*
 * Sets up one menu screen in a bare scene and gives tests ways to drive it and to see its effects.
 * SetUp starts the log and analytics capture before it runs the scene; a screen is then placed
 * disabled, and the scene's views switch it. The captured lines live in function statics that are
 * emptied at each SetUp, so a test reads its own entries only. Popup helpers find nodes by tag and
 * tap fixed points on the screen.
 */
#include "scenes/support/MenuScreenTest.h"

#include <filesystem>
#include <fstream>

#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CAnalytics.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBillingManager.h"
#include "services/JavaCallRecord.h"

namespace screens_test {

namespace {

constexpr int kNewsView = 17;
constexpr int kNewsTag = 12;

// A static, because the log sink is a lambda without captures and needs somewhere to write that it
// can reach by itself.
std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

std::string Text(const char* const text)
{
    return text != nullptr ? text : "<none>";
}

class RecordingAnalytics : public CAnalytics
{
public:
    void Start() override {}
    void TrackView(const char* screenName) override { Analytics().push_back("view " + Text(screenName)); }
    void TrackEvent(const char* category, const char* action, const char* label, const int value) override
    {
        Analytics().push_back("event " + Text(category) + "|" + Text(action) + "|" + Text(label) + "|" +
                              std::to_string(value));
    }
    void TrackTransaction(const char* /*item*/, const char* /*productId*/, const char* /*coins*/,
                          const char* /*shop*/, float /*price*/) override
    {
    }

private:
    // The entries go to the shared record and not into this object, so they can be read without a
    // pointer to the tracker.
    static std::vector<std::string>& Analytics() { return MenuScreenTestAnalytics(); }
};

}  // namespace

std::vector<std::string>& MenuScreenTestAnalytics()
{
    static std::vector<std::string> log;
    return log;
}

void RecordMenuScreenAnalytics()
{
    MenuScreenTestAnalytics().clear();
    CSingleton<CAnalyticsManager>::GetSingleton()->Start(std::make_unique<RecordingAnalytics>());
}

// The news view returns early and so leaves the screen under it as it was. With m_nScreenView at
// 4, view 4 enables the screen, 17 keeps it enabled and 3 disables it.
void CBareMenuScene::ViewLayerImpl(const int viewId)
{
    m_vecViews.push_back(viewId);
    if (viewId == kNewsView) {
        SetLayerEnable(kNewsTag, true);
        return;
    }
    SetLayerEnable(m_nScreenTag, viewId == m_nScreenView);
}

void MenuScreenTest::SetUp()
{
    ScreenTest::SetUp();
    java_calls::Reset();
    LogLines().clear();
    // The sink and the tracker are in place before billing and the scene start, so whatever those
    // log or track is captured too.
    SetGameLogSink([](const char*, const char* message) { LogLines().emplace_back(message); });
    RecordMenuScreenAnalytics();
    CSingleton<CBillingManager>::GetSingleton()->Init();

    m_pScene = new CBareMenuScene();
    engine::Director::shared().runWithScene(m_pScene);
    // Drops the reference from new; m_pScene is a plain pointer from here on and is valid only
    // while the director keeps the scene.
    m_pScene->release();
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    scenes->m_pCurScene = m_pScene;
    scenes->m_nCurSceneID = CSceneManager::eSCENE_ID_MENU;
    Step();
    ASSERT_EQ(engine::Director::shared().runningScene(), m_pScene);
}

void MenuScreenTest::TearDown()
{
    SetGameLogSink(nullptr);
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // A test may have moved on to another scene, whose pointer must stay; only the one to this
    // scene is cleared.
    if (scenes->m_pCurScene == m_pScene) {
        scenes->m_pCurScene = nullptr;
    }
    ScreenTest::TearDown();
}

// A null layer is handed back as it came, so a failed load shows up in the test. The scene
// remembers one tag and view, so a second call takes the switching away from the first layer.
CGameLayer* MenuScreenTest::Place(CGameLayer* const layer, const int tag, const int view)
{
    if (layer != nullptr) {
        layer->SetEnable(false);
    }
    m_pScene->m_nScreenTag = tag;
    m_pScene->m_nScreenView = view;
    return layer;
}

// Links everything outside "ccb" as it is, but makes "ccb" a real folder with a link for each
// file, so that a single file can differ. Creating a link that exists throws, so this works once
// for each m_root.
void MenuScreenTest::UseSceneFileText(const std::string& file, const std::string& text)
{
    namespace fs = std::filesystem;
    const fs::path real = fs::path(QVX_SOURCE_DIR) / "Resources";
    const fs::path copy = m_root / "resources";
    fs::create_directories(copy / "ccb");
    for (const auto& entry : fs::directory_iterator(real)) {
        if (entry.path().filename() != "ccb") {
            fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(real / "ccb")) {
        fs::create_symlink(entry.path(), copy / "ccb" / entry.path().filename());
    }
    // The link has to go first: writing through it would overwrite the file in the source tree. A
    // name that was not there is simply added.
    fs::remove(copy / "ccb" / file);
    std::ofstream(copy / "ccb" / file) << text;
    engine::FileUtils::shared().setResourceRoot(copy.string());
}

std::string MenuScreenTest::PopupText() const
{
    engine::Node* node = m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP);
    // The label lies two levels down, and both levels use tag 10; a missing node stays null
    // through the rest of the walk.
    for (const int tag : {10, 10}) {
        node = node != nullptr ? node->childByTag(tag) : nullptr;
    }
    const engine::TextLabel* const label = engine::TextLabel::fromNode(node);
    return label != nullptr && m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP)->isVisible()
               ? label->string()
               : "";
}

void MenuScreenTest::TapPopupOK()
{
    Step(60);
    // The question's OK stands left of the centre, the notice's in it; only the shown one answers.
    const engine::Node* const popup = m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP);
    const engine::Node* const box = popup != nullptr ? popup->childByTag(10) : nullptr;
    const engine::Node* const question = box != nullptr ? box->childByTag(12) : nullptr;
    // The two OK points and Cancel share a height: 95 and 225 lie 65 to either side of the
    // notice's 160.
    Tap(question != nullptr && question->isVisible() ? engine::Point(95, 165) : engine::Point(160, 165));
    Step();
}

void MenuScreenTest::TapPopupCancel()
{
    Step(60);
    Tap({225, 165});
    Step();
}

// Goes by the layer's presence at its tag and not by its visibility.
bool MenuScreenTest::OverlayShown() const
{
    return m_pScene->GetLayer(CGameScene::eLAYER_TAG_LOADING) != nullptr;
}

std::vector<std::string> MenuScreenTest::JavaCalls(const std::string& method)
{
    return java_calls::ArgumentsOf(method);
}

std::vector<std::string>& MenuScreenTest::Analytics()
{
    return MenuScreenTestAnalytics();
}

// Matches any part of a line, with case counting.
bool MenuScreenTest::LogHolds(const std::string& text)
{
    for (const std::string& line : LogLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> MenuScreenTest::PlayedFiles()
{
    std::vector<std::string> files;
    for (const auto& event : engine::AudioEngine::shared().record()) {
        // Keeps the name between the last slash and the first dot after it: "a/SE_RankUp.x" gives
        // "SE_RankUp". Without a slash, npos + 1 wraps to 0 and the whole path is used.
        std::string name = event.path.substr(event.path.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
        if (event.call == engine::AudioEngine::Call::PlayMusic) {
            files.push_back("music " + name);
        } else if (event.call == engine::AudioEngine::Call::PlayEffect) {
            files.push_back("effect " + name);
        }
    }
    return files;
}

}  // namespace screens_test
