/*
 * Opens the news popup in a bare test scene and checks which picture or notice it shows, where its
 * link reacts and how it closes. Tests put a picture file, or none, under the news manager's file
 * name, then OpenBy() shows the view as if by the button or automatically. The two ways differ:
 * the button marks the news seen and falls back to a notice, while an automatic opening leaves the
 * news unseen and closes at once when there is no picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"
#include "Services/CBridgeSettings.h"
#include "Services/CNewsManager.h"
#include "scenes/support/MenuScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kNewsView = 17;
// The layer's tag in the scene; the same number inside the layer is the tag of the notice label,
// which is unrelated.
constexpr int kNewsTag = 12;
const engine::Point kCentre{160, 240};
const engine::Point kOKButton{160, 30};
const engine::Point kOutside{10, 470};

// The manager outlives a single test, so each test that depends on the version sets it itself.
CNewsManager* News()
{
    return CSingleton<CNewsManager>::GetSingleton();
}

class NewsLayerTest : public screens_test::MenuScreenTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        News()->m_strLanguage = "EN";
        m_pLayer = dynamic_cast<CNewsCBLayer*>(
            Load<CNewsCBLayerLoader>("News.ccbi", "CNewsCBLayer", kNewsTag, kNewsView));
        ASSERT_NE(m_pLayer, nullptr);
        // View 4 is the ground the popup opens over, and the one the closing tests expect to
        // return to.
        m_pScene->ViewLayer(4, true);
        Step();
    }

    // A downloaded picture for a version: a small PNG under the news manager's file name.
    void DownloadedPicture(const int version, const bool corrupt = false)
    {
        // The version goes in before the file name is asked for. copy_file fails if the target
        // exists, so a test can place a good picture once per name.
        News()->m_nLocalVersion = version;
        const std::string name = News()->GetFileName();
        if (corrupt) {
            std::ofstream(SavePath(name), std::ios::binary) << "not a picture";
        } else {
            std::filesystem::copy_file(std::string(QVX_SOURCE_DIR) + "/Resources/iphone/tempPhoto2.png",
                                       SavePath(name));
        }
    }
    void OpenBy(const bool button)
    {
        // The flag has to be set before the view is shown, because opening already acts on it.
        m_pLayer->m_bOpenByButton = button;
        m_pScene->ViewLayer(kNewsView, true);
        Step();
    }
    bool NoNewsShown() const
    {
        const engine::Node* const label = m_pLayer->childByTag(12);
        return label != nullptr && label->isVisible();
    }

    CNewsCBLayer* m_pLayer = nullptr;  // kept by the scene
};

TEST(NewsLink, CarriesTheVersionsKindAndTheLanguage)
{
    struct Case
    {
        int version;
        bool korean;
        const char* query;
    };
    // Versions 101 and 103 are paired with Korean and expect type=1 and lng=0; 100 and 102 are
    // paired with the other language and expect type=0 and lng=1.
    for (const Case c : {Case{101, true, "type=1&lng=0"}, Case{100, false, "type=0&lng=1"},
                         Case{102, false, "type=0&lng=1"}, Case{103, true, "type=1&lng=0"}}) {
        News()->m_nLocalVersion = c.version;
        CSingleton<CTextManager>::GetSingleton()->m_bKorean = c.korean;
        EXPECT_EQ(CNewsCBLayer::NewsLink(), GetMakerPage() + "url.php?" + c.query) << c.version;
    }
}

TEST_F(NewsLayerTest, TheButtonShowsADownloadedPictureAndMarksTheNewsSeen)
{
    DownloadedPicture(101);
    // Set to true first, so that finding it false afterwards shows that the opening cleared it.
    News()->m_bNewNews = true;
    OpenBy(true);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    engine::Sprite* const picture = m_pLayer->GetNewsSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->parent(), m_pLayer->childByTag(10));
    EXPECT_EQ(picture->position(), engine::Point(160, 240));
    EXPECT_FALSE(NoNewsShown());
    EXPECT_FALSE(News()->m_bNewNews);
    EXPECT_TRUE(std::filesystem::exists(SavePath("news.n")));
    EXPECT_EQ(Analytics(), (Lines{"view 뉴스"}));
}

TEST_F(NewsLayerTest, ATapInsideThePictureOpensTheLinkOnceAndOutsideNothing)
{
    DownloadedPicture(101);
    OpenBy(true);
    // Drops the entry for the opened view, so the final check sees what the two taps recorded and
    // nothing else.
    Analytics().clear();
    Tap(kOutside);
    EXPECT_TRUE(JavaCalls("openURL").empty());
    Tap(kCentre);
    EXPECT_EQ(JavaCalls("openURL"), (Lines{"\"" + CNewsCBLayer::NewsLink() + "\""}));
    EXPECT_EQ(Analytics(), (Lines{"event 뉴스클릭|선택|<none>|0"}));
}

TEST_F(NewsLayerTest, ThePlacementOfTheHolderDoesNotShiftTheLinkArea)
{
    DownloadedPicture(101);
    // The picture hangs under this node at (160, 240), so moving the node to x = -100 puts the
    // picture at x = 60, and the link area must follow it there.
    m_pLayer->childByTag(10)->setPosition({-100, 0});
    OpenBy(true);
    Tap(kCentre);  // the picture now stands 100 points further left
    EXPECT_TRUE(JavaCalls("openURL").empty());
    Tap({60, 240});
    EXPECT_EQ(JavaCalls("openURL").size(), 1u);
}

TEST_F(NewsLayerTest, TheBuiltInPictureShowsForTheDefaultVersion)
{
    // No file is put in place: this version has a picture of its own.
    News()->m_nLocalVersion = CNewsManager::DEFAULT_NEWS_VERSION;
    OpenBy(true);
    EXPECT_NE(m_pLayer->GetNewsSprite(), nullptr);
    EXPECT_FALSE(NoNewsShown());
}

TEST_F(NewsLayerTest, WithoutAPictureTheButtonShowsTheNoticeAndATapOpensNothing)
{
    // The pass without a file must run first, since the corrupt file stays in the folder once
    // written.
    for (const bool corrupt : {false, true}) {
        SCOPED_TRACE(corrupt ? "a corrupt file" : "no file");
        News()->m_nLocalVersion = 101;
        if (corrupt) {
            DownloadedPicture(101, true);
        }
        OpenBy(true);
        EXPECT_EQ(m_pLayer->GetNewsSprite(), nullptr);
        EXPECT_TRUE(NoNewsShown());
        Tap(kCentre);
        EXPECT_TRUE(JavaCalls("openURL").empty());
        // Goes back to the view before, so the next pass is a fresh opening.
        m_pScene->ViewBeforeLayer();
    }
}

TEST_F(NewsLayerTest, OKAndBackCloseThePopup)
{
    DownloadedPicture(101);
    OpenBy(true);
    Tap(kOKButton);
    EXPECT_FALSE(m_pLayer->m_bEnable);
    // Closing also lets go of the picture; the second opening loads it again from the same file.
    EXPECT_EQ(m_pLayer->GetNewsSprite(), nullptr);
    EXPECT_EQ(m_pScene->m_nCurViewID, 4);
    OpenBy(true);
    engine::KeyDispatcher::shared().backKey();
    EXPECT_FALSE(m_pLayer->m_bEnable);
    EXPECT_FALSE(m_pLayer->isKeypadEnabled());
    EXPECT_FALSE(m_pLayer->isTouchEnabled());
    EXPECT_TRUE(JavaCalls("openURL").empty()) << "the OK button is served before the picture";
}

TEST_F(NewsLayerTest, AnAutomaticOpeningWithAPictureKeepsTheNewsUnseen)
{
    DownloadedPicture(101);
    News()->m_bNewNews = true;
    OpenBy(false);
    EXPECT_TRUE(m_pLayer->m_bEnable);
    EXPECT_NE(m_pLayer->GetNewsSprite(), nullptr);
    EXPECT_TRUE(News()->m_bNewNews);
}

TEST_F(NewsLayerTest, AnAutomaticOpeningWithoutAPictureClosesAtOnce)
{
    for (const bool corrupt : {false, true}) {
        SCOPED_TRACE(corrupt ? "a corrupt file" : "no file");
        News()->m_nLocalVersion = 101;
        if (corrupt) {
            DownloadedPicture(101, true);
        }
        // Taken before the opening: a popup that closes itself must leave no entry behind for a
        // later step back.
        const std::list<int> history = m_pScene->m_listViewHistory;
        m_pLayer->m_bOpenByButton = false;
        // Called directly instead of through OpenBy(), which would step a frame; the popup has to
        // be closed by the time this call returns.
        m_pScene->ViewLayer(kNewsView, true);
        EXPECT_FALSE(m_pLayer->m_bEnable);
        EXPECT_FALSE(m_pLayer->isVisible());
        EXPECT_FALSE(m_pLayer->isKeypadEnabled());
        EXPECT_FALSE(m_pLayer->isTouchEnabled());
        EXPECT_EQ(m_pScene->m_nCurViewID, 4);
        EXPECT_EQ(m_pScene->m_listViewHistory, history);
        EXPECT_TRUE(Analytics().empty());
    }
}

}  // namespace
