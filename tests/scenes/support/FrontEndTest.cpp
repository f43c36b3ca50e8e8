#include "scenes/support/FrontEndTest.h"

#include "Framework/CGameApplication.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "Framework/GameLog.h"
#include "Services/CServiceSettings.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "services/JavaCallRecord.h"

namespace screens_test {

namespace {

// Static because the log sink is a lambda without captures and can reach no fixture member. The
// list outlives each test, so SetUp empties it.
std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

FrontEndTest::FrontEndTest() = default;
FrontEndTest::~FrontEndTest() = default;

void FrontEndTest::SetUp()
{
    ScreenTest::SetUp();
    java_calls::Reset();
    engine::HttpClient::setShared(&m_http);
    ASSERT_TRUE(CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl("http://127.0.0.1:9/"));
    LogLines().clear();
    SetGameLogSink([](const char*, const char* message) { LogLines().emplace_back(message); });
    Hub();  // the hub exists from launch on
}

void FrontEndTest::TearDown()
{
    // The application goes first, while the shared client and the base world are still in place.
    m_pApplication.reset();
    engine::HttpClient::setShared(nullptr);
    SetGameLogSink(nullptr);
    ScreenTest::TearDown();
}

void FrontEndTest::EnterBackground()
{
    if (engine::Application::shared() == nullptr) {
        // The call below goes through shared() again, so it relies on the new application having
        // registered itself there.
        m_pApplication = std::make_unique<CGameApplication>();
    }
    engine::Application::shared()->applicationDidEnterBackground();
}

void FrontEndTest::EnterForeground()
{
    if (engine::Application::shared() == nullptr) {
        m_pApplication = std::make_unique<CGameApplication>();
    }
    engine::Application::shared()->applicationWillEnterForeground();
}

CSocialManager* FrontEndTest::Hub()
{
    return CSingleton<CSocialManager>::GetSingleton();
}

CUserDataManager* FrontEndTest::User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

CPopupCBLayer* FrontEndTest::Popups()
{
    CGameScene* const scene = CurrentScene();
    // A missing scene and a layer of another type both come back as null, so callers need one
    // check.
    return scene != nullptr ? dynamic_cast<CPopupCBLayer*>(scene->GetLayer(CGameScene::eLAYER_TAG_POPUP)) : nullptr;
}

std::string FrontEndTest::PopupText()
{
    const CPopupCBLayer* const popups = Popups();
    return popups != nullptr && !popups->m_listPopup.empty() ? popups->m_listPopup.front()->strText : "";
}

std::size_t FrontEndTest::PopupCount()
{
    const CPopupCBLayer* const popups = Popups();
    return popups != nullptr ? popups->m_listPopup.size() : 0;
}

void FrontEndTest::TapPopupOK()
{
    Step(30);
    // Looked up only after the frames have run, since they may change the scene or the queue.
    const CPopupCBLayer* const popups = Popups();
    ASSERT_TRUE(popups != nullptr && !popups->m_listPopup.empty()) << "no popup to answer";
    const bool question = popups->m_listPopup.front()->nType == CSceneManager::ePOPUP_TYPE_OK_CANCEL;
    // A question's OK lies left of the centre, at x 95; other popups have theirs at x 160.
    Tap(question ? engine::Point(95, 165) : engine::Point(160, 165));
}

void FrontEndTest::TakeTodaysCoins()
{
    // One copy, so year, month and day come from the same reading.
    const stDateInfo today = *GetDateInfo();
    User()->m_nDailyCoinYear = today.nYear;
    User()->m_nDailyCoinMonth = today.nMonth;
    User()->m_nDailyCoinDay = today.nDay;
}

bool FrontEndTest::LogHolds(const std::string& text)
{
    for (const std::string& line : LogLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void FrontEndTest::ClearLog()
{
    LogLines().clear();
}

std::vector<std::string> FrontEndTest::Commands() const
{
    std::vector<std::string> commands;
    for (const auto& request : m_http.received()) {
        commands.push_back(request.command);
    }
    return commands;
}

}  // namespace screens_test
