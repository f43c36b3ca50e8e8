#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "SceneTestSupport.h"

namespace {

using Events = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;
// Where the buttons of Popup.ccbi lie once the open animation has ended, in design points.
constexpr engine::Point kNoticeOk(160, 165);
constexpr engine::Point kQuestionOk(95, 165);
constexpr engine::Point kQuestionCancel(225, 165);
constexpr engine::Point kOutside(20, 460);

// Logs its answers and its deletion under a name; an optional action runs inside OK().
class RecordingDelegate : public CPopupDelegate
{
public:
    explicit RecordingDelegate(std::string name, std::function<void()> onOK = {})
        : m_name(std::move(name)), m_onOK(std::move(onOK))
    {
    }
    ~RecordingDelegate() override { LogEvent(m_name, "deleted"); }
    void OK() override
    {
        LogEvent(m_name, "OK");
        if (m_onOK) {
            m_onOK();
        }
    }
    void Cancel() override { LogEvent(m_name, "Cancel"); }

private:
    std::string m_name;
    std::function<void()> m_onOK;
};

class PopupTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        TempStorageFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
        CSingleton<CTextManager>::GetSingleton()->LoadText();
        Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGO);
        EventLog().clear();
    }

    static CSceneManager& Manager() { return *CSingleton<CSceneManager>::GetSingleton(); }
    static void Step(const int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Director::shared().stepFrame(kFrame);
        }
    }
    static void Tap(const engine::Point& at)
    {
        static int id = 0;
        ++id;
        engine::TouchDispatcher::shared().touchBegan(id, at);
        engine::TouchDispatcher::shared().touchEnded(id, at);
    }
    // Shows a popup and lets its open animation end.
    static void Show(const int type, const std::string& text, CPopupDelegate* delegate,
                     engine::Node* node = nullptr, const engine::Point offset = {})
    {
        Manager().ShowPopup(static_cast<CSceneManager::ePOPUP_TYPE>(type), text, delegate, node, offset);
        Step(30);
    }
    static CPopupCBLayer* Popup(CGameScene* scene = nullptr)
    {
        CGameScene* const owner = scene != nullptr ? scene : Manager().m_pCurScene;
        return dynamic_cast<CPopupCBLayer*>(owner->GetLayer(CGameScene::eLAYER_TAG_POPUP));
    }
    static engine::Node* Part(const std::vector<int>& path)
    {
        engine::Node* node = Popup();
        for (const int tag : path) {
            node = node != nullptr ? node->childByTag(tag) : nullptr;
        }
        return node;
    }
    static engine::ControlButton* Button(const int group, const int button)
    {
        return dynamic_cast<engine::ControlButton*>(Part({10, group, button}));
    }
    static std::string Message()
    {
        engine::TextLabel* const label = engine::TextLabel::fromNode(Part({10, 10}));
        return label != nullptr ? label->string() : "<no label>";
    }
};

TEST_F(PopupTest, FirstPopupBuildsTheLayerOverTheSceneAndSetsItUp)
{
    Show(1, "hello", nullptr);
    CPopupCBLayer* const popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->zOrder(), 100);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_TRUE(popup->m_bEnable);
    EXPECT_EQ(Message(), "hello");
    EXPECT_EQ(Button(11, 10)->titleForState(engine::ControlState::Normal), "OK");
    EXPECT_EQ(Button(12, 10)->titleForState(engine::ControlState::Normal), "OK");
    EXPECT_EQ(Button(12, 11)->titleForState(engine::ControlState::Normal), "Cancel");
    for (const auto& [group, button] : {std::pair{11, 10}, std::pair{12, 10}, std::pair{12, 11}}) {
        EXPECT_EQ(Button(group, button)->touchPriority(), -1100);
    }
    EXPECT_FLOAT_EQ(Part({10})->scale(), 1.0f);
}

TEST_F(PopupTest, NoticeShowsOnlyItsOkAndQuestionShowsOkAndCancel)
{
    Show(1, "notice", new RecordingDelegate("n"));
    EXPECT_TRUE(Part({10, 11})->isVisible());
    EXPECT_FALSE(Part({10, 12})->isVisible());
    EXPECT_TRUE(Button(11, 10)->isEnabled());
    EXPECT_FALSE(Button(12, 10)->isEnabled());
    EXPECT_FALSE(Button(12, 11)->isEnabled());
    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"n:OK", "n:deleted"}));

    EventLog().clear();
    Show(2, "question", new RecordingDelegate("q"));
    EXPECT_FALSE(Part({10, 11})->isVisible());
    EXPECT_TRUE(Part({10, 12})->isVisible());
    EXPECT_FALSE(Button(11, 10)->isEnabled());
    EXPECT_TRUE(Button(12, 10)->isEnabled());
    EXPECT_TRUE(Button(12, 11)->isEnabled());
    Tap(kQuestionCancel);
    EXPECT_EQ(EventLog(), (Events{"q:Cancel", "q:deleted"}));
}

// Popups show one at a time in request order; each answer calls the delegate first, then deletes it, then
// opens the next popup with the open animation again.
TEST_F(PopupTest, QueuedPopupsShowInRequestOrder)
{
    Show(1, "first", new RecordingDelegate("a"));
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, "second", new RecordingDelegate("b"));
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "third", nullptr);
    EXPECT_EQ(Message(), "first");
    EXPECT_EQ(Popup()->m_listPopup.size(), 3u);

    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"a:OK", "a:deleted"}));
    EXPECT_EQ(Message(), "second");
    EXPECT_FLOAT_EQ(Part({10})->scale(), 0.5f);
    Step(30);
    Tap(kQuestionOk);
    EXPECT_EQ(Message(), "third");
    Step(30);
    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"a:OK", "a:deleted", "b:OK", "b:deleted"}));
    EXPECT_TRUE(Popup()->m_listPopup.empty());
}

// While a popup shows it takes every touch; once the last one closes, the screen beneath gets them again.
TEST_F(PopupTest, PopupCoversTheScreenUntilTheLastOneCloses)
{
    CRecordingLayer* const beneath = AddTaggedLayer(Manager().m_pCurScene, 1);
    beneath->setTouchEnabled(true);
    Show(1, "cover", nullptr);
    EventLog().clear();
    Tap(kOutside);
    EXPECT_TRUE(EventLog().empty());

    Tap(kNoticeOk);
    CPopupCBLayer* const popup = Popup();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isTouchEnabled());
    EXPECT_FALSE(Button(11, 10)->isEnabled());
    EXPECT_FALSE(Button(12, 10)->isEnabled());
    EXPECT_FALSE(Button(12, 11)->isEnabled());
    Tap(kOutside);
    EXPECT_EQ(EventLog(), (Events{"1:TouchBegan (20,460)", "1:TouchEnded (20,460)"}));
}

TEST_F(PopupTest, AttachedNodeAndTextOffsetHoldForTheirPopupOnly)
{
    engine::Node* const picture = engine::Node::create();
    Show(1, "with picture", nullptr, picture, {0, -30});
    EXPECT_EQ(Part({10, 10})->position(), (engine::Point{160, 210}));
    ASSERT_EQ(Part({10, 13})->childCount(), 1u);
    EXPECT_EQ(Part({10, 13})->childAt(0), picture);

    Show(1, "plain", nullptr);  // waits behind the first
    Tap(kNoticeOk);
    EXPECT_EQ(Message(), "plain");
    EXPECT_EQ(Part({10, 10})->position(), (engine::Point{160, 240}));
    EXPECT_EQ(Part({10, 13})->childCount(), 0u);
}

TEST_F(PopupTest, PopupAskedForInsideOkFollowsRightAfterIt)
{
    Show(1, "first", new RecordingDelegate("a", [] {
             Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "follow-up", new RecordingDelegate("b"));
             LogEvent("a", Message());
         }));
    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"a:OK", "a:first", "a:deleted"}));
    EXPECT_EQ(Message(), "follow-up");
    EXPECT_TRUE(Popup()->isVisible());
}

// A type the queue does not know would show no button and could never be closed; it is shown as a notice.
TEST_F(PopupTest, UnknownTypeIsShownAsANotice)
{
    Show(9, "odd", new RecordingDelegate("x"));
    EXPECT_EQ(Popup()->m_listPopup.front()->nType, 0);
    EXPECT_TRUE(Part({10, 11})->isVisible());
    EXPECT_FALSE(Part({10, 12})->isVisible());
    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"x:OK", "x:deleted"}));
}

// A scene change drops the popup layer at once, with the popup on screen and those waiting: every delegate
// is deleted once, none is called. The next popup builds a new layer in the new scene.
TEST_F(PopupTest, SceneChangeDropsEveryPopupAndTheNextOneBuildsANewLayer)
{
    CGameScene* const logo = Manager().m_pCurScene;
    Show(1, "one", new RecordingDelegate("a"));
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "two", new RecordingDelegate("b"));
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "three", new RecordingDelegate("c"));

    Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(EventLog(), (Events{"a:deleted", "b:deleted", "c:deleted"}));
    EXPECT_EQ(Popup(logo), nullptr);

    // During the fade the popup lands on the incoming scene.
    EXPECT_TRUE(engine::Director::shared().isFading());
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "new scene", nullptr);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_NE(Manager().m_pCurScene, logo);
    EXPECT_EQ(Popup(logo), nullptr);
    EXPECT_EQ(Message(), "new scene");

    // The current id again keeps the layer and its popups.
    CPopupCBLayer* const layer = Popup();
    Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(Popup(), layer);
    EXPECT_EQ(layer->m_listPopup.size(), 1u);
}

// The request to log in asks for a scene change from inside OK(): the popup layer leaves its scene during
// its own button handler and must live until HidePopup has run.
TEST_F(PopupTest, DelegateThatChangesTheSceneFromOkIsDeletedOnceAndTheLayerGoesAfter)
{
    Show(1, "log in?", new RecordingDelegate("login", [] {
             Manager().ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
             LogEvent("login", "changed");
         }));
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "waiting", new RecordingDelegate("waiting"));
    CGameScene* const logo = Manager().m_pCurScene;
    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"login:OK", "login:changed", "login:deleted", "waiting:deleted"}));
    EXPECT_EQ(Popup(logo), nullptr);
    Step(31);
    EXPECT_STREQ(engine::Director::shared().runningScene()->kindName(), "CLoginScene");
}

TEST_F(PopupTest, PopupWithoutItsFileDeletesTheDelegateAndShowsNothing)
{
    engine::FileUtils::shared().setResourceRoot(ResourcePath("").string());
    Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "lost", new RecordingDelegate("lost"));
    EXPECT_EQ(EventLog(), (Events{"lost:deleted"}));
    EXPECT_EQ(Popup(), nullptr);
}

// A layer's reply handler may ask for a popup: the popup layer joins the children during the walk and, being
// enabled, is offered the reply too; disabled layers get nothing.
TEST_F(PopupTest, ReplyHandlerThatShowsAPopup)
{
    CGameScene* const scene = Manager().m_pCurScene;
    CRecordingLayer* const asking = AddTaggedLayer(scene, 1);
    AddTaggedLayer(scene, 2)->SetEnable(false);
    asking->m_onReply = [](CRecordingLayer*) {
        Manager().ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "server says", new RecordingDelegate("d"));
    };
    EventLog().clear();
    scene->ServerRecvData(nullptr, nullptr);
    EXPECT_EQ(EventLog(), (Events{"1:ServerRecvData"}));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Message(), "server says");
    Step(30);
    Tap(kNoticeOk);
    EXPECT_EQ(EventLog(), (Events{"1:ServerRecvData", "d:OK", "d:deleted"}));
}

}  // namespace
