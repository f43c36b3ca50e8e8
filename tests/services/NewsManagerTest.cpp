/*
 * Drives CNewsManager through the life of a news picture: loading the saved state, comparing
 * versions, requesting a download over the Java bridge, taking the result and showing the picture.
 * The tests play the Java side themselves by writing the file under the temporary name and handing
 * in a result with PostImgSaveResult. A result takes effect when Frame steps the shared scheduler,
 * so the order is request, file, result, frame. The bridge record and the language flag belong to
 * the whole process, which is why SetUp puts both into a known state.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "JavaCallRecord.h"
#include "Services/CBridgeSettings.h"
#include "Services/CNewsManager.h"
#include "Services/NativeEntryPoints.h"
#include "UserDataFiles.h"
#include "engine/GraphicsTestSupport.h"

namespace {

// Sixty of these steps make one second of scheduler time; the time-out test counts in them.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Ends in a slash, because the expected address is this text followed directly by the picture's
// name.
constexpr const char* kHost = "https://pictures.example/quorvix/";
// The whole line as java_calls::Describe builds it, so one comparison covers class, method,
// signature, address and temporary name.
constexpr const char* kSaveImgKR =
    "com/brevolt/g/quorvix/Quorvix.saveImgFromURL (Ljava/lang/String;Ljava/lang/String;)V"
    " | \"https://pictures.example/quorvix/News_KR.png\" | \"qvx_newsKR.part\"";

class NewsManager : public UserDataFiles
{
protected:
    void SetUp() override
    {
        UserDataFiles::SetUp();
        java_calls::Reset();
        ASSERT_TRUE(SetBridgeSettings({.strNewsImageHost = kHost}));
        // The text manager is a singleton, so a test that switched to English would otherwise pass
        // that on to the next one.
        SetKorean(true);
    }

    void TearDown() override
    {
        // Objects a test left in the autorelease pool go before the base class cleans up.
        engine::AutoreleasePool::shared().drain();
        UserDataFiles::TearDown();
    }

    static void SetKorean(const bool korean) { CSingleton<CTextManager>::GetSingleton()->m_bKorean = korean; }

    // What the Java side does after saveImgFromURL: the picture lands under the temporary name.
    void JavaStoresDownload(const std::string& partName, const std::string& bytes) const
    {
        WriteBytes(SavePath(partName), bytes);
    }

    // One frame of the game thread: the pump takes what was handed over.
    static void Frame() { engine::Scheduler::shared().tick(kFrameSeconds); }

    // The news state on disk, as {version, new news}; {-1, -1} when "news.n" has none.
    std::vector<double> SavedNews() const
    {
        const Json json = ReadScrambled("news.n");
        if (!json) {
            // No version or flag in these tests is -1, so a missing file cannot be mistaken for a
            // saved state.
            return {-1, -1};
        }
        // Pins the file's layout for each test that reads it: a further, missing or reordered
        // member fails here even when both values are right.
        EXPECT_EQ(Keys(json.get()), (std::vector<std::string>{"NewsVersion", "NewNews"}));
        return {Number(json.get(), "NewsVersion"), Number(json.get(), "NewNews")};
    }
};

TEST_F(NewsManager, StartsWithTheBuiltInPictureAndNoNews)
{
    // Load is not called, so these are the constructor's own values, which the load cases fall
    // back to when the file gives nothing usable.
    const CNewsManager news;
    EXPECT_EQ(news.m_nServerVersion, 0);
    EXPECT_EQ(news.m_nLocalVersion, 100);
    EXPECT_EQ(news.m_strFileName, "");
    EXPECT_EQ(news.m_strLanguage, "KR");
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_FALSE(news.m_bNewNews);
    EXPECT_FALSE(news.m_bShowMenu);
}

// One content of "news.n" and the state expected after Load. The last two fields are the
// expectation, the ones before them the input.
struct stLoadCase
{
    const char* szName;
    const char* szFile;  // the text of "news.n" before scrambling; null for no file
    // False stores the text as plain bytes, for a file that would be good JSON but lacks the
    // scrambling.
    bool bScrambled;
    int nLocalVersion;
    bool bNewNews;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const stLoadCase& c, std::ostream* out)
{
    *out << c.szName;
}

class NewsManagerLoad : public NewsManager, public ::testing::WithParamInterface<stLoadCase>
{
};

TEST_P(NewsManagerLoad, TakesEachMemberTheFileHasAndOpensUnseenNewsOnce)
{
    const stLoadCase& c = GetParam();
    if (c.szFile != nullptr) {
        if (c.bScrambled) {
            PutScrambled("news.n", c.szFile);
        } else {
            WriteBytes(SavePath("news.n"), c.szFile);
        }
    }

    CNewsManager news;
    news.Load();

    EXPECT_EQ(news.m_nLocalVersion, c.nLocalVersion);
    EXPECT_EQ(news.m_bNewNews, c.bNewNews);
    // Loading opens the menu exactly when there is unseen news, so the one expected flag serves
    // for both members.
    EXPECT_EQ(news.m_bShowMenu, c.bNewNews);
    EXPECT_EQ(news.m_nServerVersion, 0);
    EXPECT_EQ(news.m_strLanguage, "KR");
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_EQ(Exists("news.n"), c.szFile != nullptr) << "loading never writes";
}

// A member that is absent or no number keeps its default: the text "105" and the value true change
// nothing. Numbers are cut toward zero, so 102.9 gives 102 and a flag of 0.5 gives 0, which is no
// news, while 5 counts as news. 1e12 is held at the largest int. A file that cannot be read as an
// object leaves 100 and false.
INSTANTIATE_TEST_SUITE_P(
    Files, NewsManagerLoad,
    ::testing::Values(
        stLoadCase{"Missing", nullptr, true, 100, false},
        stLoadCase{"UnseenNews", R"({"NewsVersion": 103, "NewNews": 1})", true, 103, true},
        stLoadCase{"SeenNews", R"({"NewsVersion": 101, "NewNews": 0})", true, 101, false},
        stLoadCase{"OnlyTheFlag", R"({"NewNews": 1})", true, 100, true},
        stLoadCase{"OnlyTheVersion", R"({"NewsVersion": 104})", true, 104, false},
        stLoadCase{"FlagOtherThanOne", R"({"NewsVersion": 102, "NewNews": 5})", true, 102, true},
        stLoadCase{"FractionsCutTowardZero", R"({"NewsVersion": 102.9, "NewNews": 0.5})", true, 102, false},
        stLoadCase{"VersionBeyondTheIntRange", R"({"NewsVersion": 1e12})", true, 2147483647, false},
        stLoadCase{"MembersThatAreNoNumbers", R"({"NewsVersion": "105", "NewNews": true})", true, 100, false},
        stLoadCase{"Empty", "", true, 100, false},
        stLoadCase{"NotJson", "news, but not as we wrote it", true, 100, false},
        stLoadCase{"TopIsNoObject", R"([103, 1])", true, 100, false},
        stLoadCase{"NotScrambled", R"({"NewsVersion": 103, "NewNews": 1})", false, 100, false}),
    [](const ::testing::TestParamInfo<stLoadCase>& info) { return std::string(info.param.szName); });

TEST_F(NewsManager, AFileWithoutTheMembersKeepsTheStateItHad)
{
    PutScrambled("news.n", R"({"Other": 1})");
    CNewsManager news;
    // Values unlike the defaults, so that keeping them can be told from falling back to 100 and
    // false.
    news.m_nLocalVersion = 107;
    news.m_bNewNews = true;
    news.Load();
    EXPECT_EQ(news.m_nLocalVersion, 107);
    EXPECT_TRUE(news.m_bNewNews);
    EXPECT_TRUE(news.m_bShowMenu) << "the menu still offers the news it knows of";
}

TEST_F(NewsManager, DownloadedPictureNamesAlternateBetweenTwoFilesPerLanguage)
{
    // The digit in the name is the version's parity: 100 gives 0, 101 and 103 give 1, and -3 gives
    // 1 and not -1. A step from 102 to 103 therefore writes to the other file and leaves the
    // picture on show alone.
    CNewsManager news;
    const struct
    {
        const char* szLanguage;
        int nVersion;
        const char* szName;
    } cases[] = {
        {"KR", 100, "qvx_newsKR_0.png"},        {"KR", 101, "qvx_newsKR_1.png"},
        {"KR", 103, "qvx_newsKR_1.png"},        {"EN", 102, "qvx_newsEN_0.png"},
        {"EN", 2147483647, "qvx_newsEN_1.png"}, {"KR", -3, "qvx_newsKR_1.png"},
        {"KR", -4, "qvx_newsKR_0.png"},
    };
    for (const auto& c : cases) {
        news.m_strLanguage = c.szLanguage;
        news.m_nLocalVersion = c.nVersion;
        // This one takes the version as its argument, GetFileName reads m_nLocalVersion. Both are
        // set to the same number here, so they must agree.
        EXPECT_EQ(news.GetDownloadFileName(c.nVersion), c.szName) << c.nVersion;
        EXPECT_EQ(news.GetFileName(), c.szName) << c.nVersion;
        EXPECT_EQ(news.m_strFileName, c.szName) << "the name built last is kept";
    }
    news.m_strLanguage = "EN";
    EXPECT_EQ(news.GetPartFileName(), "qvx_newsEN.part");
}

TEST_F(NewsManager, FirstStartWithServerVersion100DownloadsNothing)
{
    CNewsManager news;
    // 100 equals the local version a new manager starts with, and a download needs a server
    // version above it.
    news.SetNewsVersion(100);

    EXPECT_EQ(news.m_nServerVersion, 100);
    EXPECT_EQ(news.m_strLanguage, "KR");
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_TRUE(java_calls::Calls().empty());
    EXPECT_EQ(news.GetUpdate(), nullptr) << "no pump before the first download";
    EXPECT_FALSE(Exists("news.n"));
}

TEST_F(NewsManager, NewerServerVersionDownloadsTheHostPictureUnderTheTemporaryName)
{
    CNewsManager news;
    news.SetNewsVersion(101);

    EXPECT_TRUE(news.m_bDownloading);
    // The request leaves within SetNewsVersion itself; no frame has been stepped yet.
    EXPECT_EQ(java_calls::Calls(), (std::vector<std::string>{kSaveImgKR}));
    EXPECT_NE(news.GetUpdate(), nullptr);
    EXPECT_EQ(news.m_nLocalVersion, 100) << "nothing changes before the result";
    EXPECT_FALSE(news.m_bNewNews);
}

TEST_F(NewsManager, SuccessfulDownloadBecomesTheNewsPictureOfTheServerVersion)
{
    CNewsManager news;
    news.SetNewsVersion(101);
    JavaStoresDownload("qvx_newsKR.part", "picture");
    // This only hands the result over. The versions, the files and "news.n" change in the next
    // frame.
    news.PostImgSaveResult(true);
    EXPECT_TRUE(news.m_bDownloading) << "results wait for the game thread's frame";

    Frame();

    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_EQ(news.m_nLocalVersion, 101);
    EXPECT_TRUE(news.m_bNewNews);
    EXPECT_FALSE(Exists("qvx_newsKR.part"));
    // 101 is odd, so the temporary file is renamed to the name ending in 1.
    EXPECT_EQ(ReadBytes(SavePath("qvx_newsKR_1.png")), "picture");
    EXPECT_EQ(SavedNews(), (std::vector<double>{101, 1}));
    EXPECT_EQ(news.GetFileName(), "qvx_newsKR_1.png");
}

TEST_F(NewsManager, SecondReportOfTheSameVersionAfterTheDownloadDoesNothing)
{
    CNewsManager news;
    news.SetNewsVersion(101);
    JavaStoresDownload("qvx_newsKR.part", "picture");
    news.PostImgSaveResult(true);
    Frame();
    // Drops the first request from the record, so the empty check below speaks of the second
    // report alone.
    java_calls::Bridge().clearRecord();

    news.SetNewsVersion(101);

    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_TRUE(java_calls::Calls().empty());
    EXPECT_EQ(news.m_nLocalVersion, 101);
}

// One way for a download to fail: what was reported and what lies on disk at that time.
struct stFailedCase
{
    const char* szName;
    bool bOk;
    const char* szFile;  // what the Java side left under the temporary name; null for nothing
};

void PrintTo(const stFailedCase& c, std::ostream* out)
{
    *out << c.szName;
}

class NewsManagerFailedDownload : public NewsManager, public ::testing::WithParamInterface<stFailedCase>
{
};

TEST_P(NewsManagerFailedDownload, LeavesVersionsAndFlagsAndRemovesTheTemporaryFile)
{
    const stFailedCase& c = GetParam();
    // Starts from version 102, already seen, with its picture under the even name. Version 103
    // would go to the odd name, so a result wrongly taken as success would show as
    // qvx_newsKR_1.png.
    PutScrambled("news.n", R"({"NewsVersion": 102, "NewNews": 0})");
    WriteBytes(SavePath("qvx_newsKR_0.png"), "picture of 102");
    CNewsManager news;
    news.Load();
    news.SetNewsVersion(103);
    if (c.szFile != nullptr) {
        JavaStoresDownload("qvx_newsKR.part", c.szFile);
    }
    news.PostImgSaveResult(c.bOk);
    Frame();

    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_EQ(news.m_nLocalVersion, 102);
    EXPECT_FALSE(news.m_bNewNews);
    EXPECT_FALSE(Exists("qvx_newsKR.part"));
    EXPECT_FALSE(Exists("qvx_newsKR_1.png"));
    EXPECT_EQ(ReadBytes(SavePath("qvx_newsKR_0.png")), "picture of 102") << "the picture on show stays";
    EXPECT_EQ(SavedNews(), (std::vector<double>{102, 0})) << "news.n is not rewritten";

    java_calls::Bridge().clearRecord();
    // The local version is still 102, so 103 counts as newer again and a failed download is
    // repeated on the next report.
    news.SetNewsVersion(103);
    EXPECT_EQ(java_calls::Calls().size(), 1U) << "the next report asks again";
}

// The last two cases report success, yet a missing or an empty file still makes the download fail:
// the flag alone is not believed.
INSTANTIATE_TEST_SUITE_P(Results, NewsManagerFailedDownload,
                         ::testing::Values(stFailedCase{"ReportedFailure", false, "half a picture"},
                                           stFailedCase{"ReportedFailureWithoutFile", false, nullptr},
                                           stFailedCase{"SuccessWithoutFile", true, nullptr},
                                           stFailedCase{"SuccessWithEmptyFile", true, ""}),
                         [](const ::testing::TestParamInfo<stFailedCase>& info) {
                             return std::string(info.param.szName);
                         });

TEST_F(NewsManager, VersionReportedDuringTheDownloadNamesThePictureAndRequestsNothing)
{
    CNewsManager news;
    news.SetNewsVersion(101);
    java_calls::Bridge().clearRecord();
    // The language changes while the Korean picture is under way. The result must still be looked
    // for under the Korean temporary name.
    SetKorean(false);

    news.SetNewsVersion(104);

    EXPECT_TRUE(java_calls::Calls().empty());
    EXPECT_EQ(news.m_nServerVersion, 104);
    EXPECT_EQ(news.m_strLanguage, "KR") << "the running download keeps its language";

    JavaStoresDownload("qvx_newsKR.part", "picture");
    news.PostImgSaveResult(true);
    Frame();

    // The picture takes the newest version reported, 104, not the 101 that started the request.
    // 104 is even, hence the name ending in 0 below.
    EXPECT_EQ(news.m_nLocalVersion, 104);
    EXPECT_TRUE(Exists("qvx_newsKR_0.png"));
    EXPECT_FALSE(Exists("qvx_newsKR_1.png"));
    EXPECT_EQ(SavedNews(), (std::vector<double>{104, 1}));
}

TEST_F(NewsManager, ResultWhileNoDownloadRunsIsIgnored)
{
    CNewsManager news;
    news.SetNewsVersion(101);
    JavaStoresDownload("qvx_newsKR.part", "picture");
    news.PostImgSaveResult(true);
    // Both answers are taken in the same frame. The first ends the download, so the second finds
    // none running.
    news.PostImgSaveResult(true);  // a second answer to the same request
    Frame();
    ASSERT_EQ(news.m_nLocalVersion, 101);
    // Clears the flag and saves {101, 0}, so that a stray result taken by mistake would show in
    // the flag and in the file.
    news.OpenNews();
    JavaStoresDownload("qvx_newsKR.part", "stray");

    // Set directly and not through SetNewsVersion, so no download starts. Were the stray result
    // taken, the version would become 102 and the even file would appear.
    news.m_nServerVersion = 102;
    news.PostImgSaveResult(true);
    Frame();

    EXPECT_EQ(news.m_nLocalVersion, 101);
    EXPECT_FALSE(news.m_bNewNews);
    EXPECT_FALSE(Exists("qvx_newsKR_0.png"));
    EXPECT_EQ(SavedNews(), (std::vector<double>{101, 0}));
}

TEST_F(NewsManager, ResultHandedOverBeforeARequestDoesNotAnswerIt)
{
    CNewsManager news;
    // This success is handed over while nothing is running, and no frame is stepped before the
    // request below.
    news.PostImgSaveResult(true);
    WriteBytes(SavePath("qvx_newsKR.part"), "left from an earlier run");

    news.SetNewsVersion(101);
    EXPECT_FALSE(Exists("qvx_newsKR.part")) << "a file left behind is not taken for this download";
    // The pump runs now, but the earlier success must not end the new download.
    Frame();

    EXPECT_TRUE(news.m_bDownloading);
    EXPECT_EQ(news.m_nLocalVersion, 100);
}

TEST_F(NewsManager, NativeEntryPointHandsTheResultToTheSingleton)
{
    CNewsManager* const news = CSingleton<CNewsManager>::GetSingleton();
    // The entry point is a free function without a manager argument, so its result can be watched
    // only on the singleton. The failed result leaves the version at 100.
    news->SetNewsVersion(101);
    JavaStoresDownload("qvx_newsKR.part", "picture");

    Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(nullptr, nullptr, 0);
    Frame();

    EXPECT_FALSE(news->m_bDownloading) << "0 reports a failed download";
    EXPECT_EQ(news->m_nLocalVersion, 100);
    EXPECT_FALSE(Exists("qvx_newsKR.part"));
}

TEST_F(NewsManager, NonKoreanDeviceDownloadsTheEnglishPicture)
{
    SetKorean(false);
    CNewsManager news;
    news.SetNewsVersion(101);

    EXPECT_EQ(news.m_strLanguage, "EN");
    EXPECT_EQ(java_calls::Calls(),
              (std::vector<std::string>{
                  "com/brevolt/g/quorvix/Quorvix.saveImgFromURL (Ljava/lang/String;Ljava/lang/String;)V"
                  " | \"https://pictures.example/quorvix/News_EN.png\" | \"qvx_newsEN.part\""}));
}

TEST_F(NewsManager, OlderOrEqualServerVersionKeepsTheLanguageAndVersion)
{
    SetKorean(false);
    CNewsManager news;
    // Above the 103 reported next, so nothing is requested.
    news.m_nLocalVersion = 105;
    news.SetNewsVersion(103);

    EXPECT_EQ(news.m_nServerVersion, 103);
    // The language follows the text manager even when no download starts: it was KR in the new
    // manager and is EN after the report.
    EXPECT_EQ(news.m_strLanguage, "EN");
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_TRUE(java_calls::Calls().empty());
}

TEST_F(NewsManager, MissingJavaDownloadMethodLeavesNoDownloadRunning)
{
    // The lookup of the method fails from here on, so the request cannot be made at all.
    java_calls::Bridge().markMethodMissing("com/brevolt/g/quorvix/Quorvix", "saveImgFromURL");
    PutScrambled("news.n", R"({"NewsVersion": 100, "NewNews": 1})");
    CNewsManager news;
    news.Load();

    news.SetNewsVersion(101);

    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_TRUE(java_calls::Calls().empty());
    // The strings and the class reference made for the attempt must be released on the failing
    // path too.
    EXPECT_EQ(java_calls::Bridge().liveStrings(), 0);
    EXPECT_EQ(java_calls::Bridge().liveClassRefs(), 0);
    // Opening the news is refused while a download runs, so the cleared flag also proves that none
    // was left pending.
    news.OpenNews();
    EXPECT_FALSE(news.m_bNewNews) << "the news the phone has can still be seen";
}

TEST_F(NewsManager, OpeningTheNewsClearsUnseenNewsUnlessADownloadRuns)
{
    PutScrambled("news.n", R"({"NewsVersion": 101, "NewNews": 1})");
    CNewsManager news;
    news.Load();

    news.SetNewsVersion(102);
    news.OpenNews();
    EXPECT_TRUE(news.m_bNewNews);

    // A failure ends the download without touching version or flag, so the older unseen news can
    // now be opened.
    news.PostImgSaveResult(false);
    Frame();
    news.OpenNews();
    EXPECT_FALSE(news.m_bNewNews);
    EXPECT_EQ(SavedNews(), (std::vector<double>{101, 0}));
}

TEST_F(NewsManager, OpeningWithoutUnseenNewsWritesNothing)
{
    CNewsManager news;
    news.OpenNews();
    EXPECT_FALSE(Exists("news.n"));
}

TEST_F(NewsManager, ResetReturnsToTheBuiltInPictureWithoutWriting)
{
    PutScrambled("news.n", R"({"NewsVersion": 103, "NewNews": 1})");
    CNewsManager news;
    news.Load();
    news.SetNewsVersion(104);

    news.Reset();

    EXPECT_EQ(news.m_nLocalVersion, 100);
    EXPECT_FALSE(news.m_bNewNews);
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_FALSE(news.m_bShowMenu);
    // The server's version is kept: Reset takes back what this device holds, not what the server
    // reported.
    EXPECT_EQ(news.m_nServerVersion, 104);
    EXPECT_EQ(SavedNews(), (std::vector<double>{103, 1}));
}

TEST_F(NewsManager, NewsImageIsTheBuiltInPictureForTheDefaultVersion)
{
    using namespace graphics_test;
    // The built-in picture is named by version and language. The width of 3 tells it from the
    // pictures of the other tests.
    writePng(ResourcePath("100_KR.png").string(), 3, 2, solid(3, 2, {255, 0, 0, 255}));
    CNewsManager news;

    const engine::Sprite* const sprite = news.GetNewsImage();

    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->texture()->sizeInPixels().width, 3.0f);
}

TEST_F(NewsManager, NewsImageIsTheDownloadedFileOrNoneWhenMissingOrEmpty)
{
    using namespace graphics_test;
    CNewsManager news;
    // 103 is odd, so the picture is looked for under the name ending in 1.
    news.m_nLocalVersion = 103;
    EXPECT_EQ(news.GetNewsImage(), nullptr) << "missing";
    WriteBytes(SavePath("qvx_newsKR_1.png"), "");
    EXPECT_EQ(news.GetNewsImage(), nullptr) << "empty";

    writePng(SavePath("qvx_newsKR_1.png").string(), 4, 1, solid(4, 1, {0, 0, 255, 255}));
    const engine::Sprite* const sprite = news.GetNewsImage();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->sizeInPixels().width, 4.0f);
}

TEST_F(NewsManager, DownloadReplacesACachedPictureOfTheSameName)
{
    using namespace graphics_test;
    writePng(SavePath("qvx_newsKR_1.png").string(), 1, 1, solid(1, 1, {0, 0, 0, 255}));
    CNewsManager news;
    // 99 is older than 101 and has the same parity, so both versions share one file name and with
    // it one texture cache key.
    news.m_nLocalVersion = 99;
    ASSERT_NE(news.GetNewsImage(), nullptr);
    // Makes sure the old picture, one pixel wide, really is cached. Otherwise the width of 5 at
    // the end would prove nothing.
    ASSERT_NE(engine::TextureCache::shared().textureForKey(SavePath("qvx_newsKR_1.png").string()), nullptr);

    news.SetNewsVersion(101);
    const std::vector<unsigned char> wider = pngBytes(5, 1, solid(5, 1, {0, 255, 0, 255}));
    JavaStoresDownload("qvx_newsKR.part", std::string(wider.begin(), wider.end()));
    news.PostImgSaveResult(true);
    Frame();

    const engine::Sprite* const sprite = news.GetNewsImage();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->sizeInPixels().width, 5.0f) << "the new picture, not the cached old one";
}

}  // namespace

// A Java side that takes the call and never answers no longer blocks the news: after 60 s of stepped
// frames the download has failed, a later answer is ignored, and the next report asks again.
TEST_F(NewsManager, ADownloadUnansweredForSixtySecondsOfFramesFails)
{
    CNewsManager news;
    news.SetNewsVersion(101);
    // 3540 frames of 1/60 s make 59 s. The 120 frames of the second loop lead to 61 s, and the
    // second of room on either side keeps rounding in the summed frame times from deciding the
    // test.
    for (int frame = 0; frame < 59 * 60; ++frame) {
        Frame();
    }
    EXPECT_TRUE(news.m_bDownloading) << "59 s: still waiting";
    for (int frame = 0; frame < 2 * 60; ++frame) {
        Frame();
    }
    EXPECT_FALSE(news.m_bDownloading) << "61 s: taken as failed";

    JavaStoresDownload("qvx_newsKR.part", "late");
    news.PostImgSaveResult(true);
    Frame();
    EXPECT_EQ(news.m_nLocalVersion, 100) << "the late answer is ignored";

    java_calls::Bridge().clearRecord();
    // The local version is still 100, so the same server version starts a fresh download.
    news.SetNewsVersion(101);
    EXPECT_TRUE(news.m_bDownloading);
    EXPECT_EQ(java_calls::Calls(), (std::vector<std::string>{kSaveImgKR}));
    EXPECT_FALSE(Exists("qvx_newsKR.part")) << "the late answer's file is dropped before the new request";
}
