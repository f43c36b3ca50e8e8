#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "JavaCallRecord.h"
#include "Services/CBridgeSettings.h"
#include "Services/CNewsManager.h"
#include "Services/NativeEntryPoints.h"
#include "UserDataFiles.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The news download as it really runs: the game thread asks for it and keeps stepping frames, while a
// thread of the "Java side" stores the picture and reports through the native entry point.
class NewsDownloadThreaded : public UserDataFiles
{
protected:
    void SetUp() override
    {
        UserDataFiles::SetUp();
        java_calls::Reset();
        ASSERT_TRUE(SetBridgeSettings({.strNewsImageHost = "https://pictures.example/"}));
        CSingleton<CTextManager>::GetSingleton()->m_bKorean = true;
        m_pNews = CSingleton<CNewsManager>::GetSingleton();
        // The singleton lives for the whole process: each test starts from the built-in picture, whatever
        // version an earlier test of the same process left.
        m_pNews->Reset();
    }

    // Steps frames on this (the game) thread until the download is over, for at most ten seconds and
    // fewer frames than the download's time-out: the answer must win, not the time-out.
    void RunFramesWhileDownloading() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const int frameLimit = static_cast<int>(CNewsManager::DOWNLOAD_TIMEOUT_SECONDS / kFrameSeconds) / 2;
        for (int frame = 0;
             frame < frameLimit && m_pNews->m_bDownloading && std::chrono::steady_clock::now() < deadline;
             ++frame) {
            engine::Scheduler::shared().tick(kFrameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CNewsManager* m_pNews = nullptr;  // the process's singleton
};

TEST_F(NewsDownloadThreaded, ResultFromTheJavaThreadIsActedOnByTheGameThread)
{
    m_pNews->SetNewsVersion(101);
    const auto calls = java_calls::Bridge().calls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].name, "saveImgFromURL");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id()) << "the request leaves from the game thread";

    const std::string partPath = SavePath("qvx_newsKR.part").string();
    std::thread javaSide([partPath] {
        WriteBytes(partPath, "downloaded picture");
        Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(nullptr, nullptr, 1);
    });
    RunFramesWhileDownloading();
    javaSide.join();

    EXPECT_FALSE(m_pNews->m_bDownloading);
    EXPECT_EQ(m_pNews->m_nLocalVersion, 101);
    EXPECT_TRUE(m_pNews->m_bNewNews);
    EXPECT_EQ(ReadBytes(SavePath("qvx_newsKR_1.png")), "downloaded picture");
    EXPECT_FALSE(Exists("qvx_newsKR.part"));
    const Json saved = ReadScrambled("news.n");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Number(saved.get(), "NewsVersion"), 101);
    EXPECT_EQ(Number(saved.get(), "NewNews"), 1);
}

TEST_F(NewsDownloadThreaded, FailureFromTheJavaThreadEndsTheDownloadAndRemovesTheFile)
{
    m_pNews->SetNewsVersion(101);

    const std::string partPath = SavePath("qvx_newsKR.part").string();
    std::thread javaSide([partPath] {
        WriteBytes(partPath, "half a pic");
        Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(nullptr, nullptr, 0);
    });
    RunFramesWhileDownloading();
    javaSide.join();

    EXPECT_FALSE(m_pNews->m_bDownloading);
    EXPECT_EQ(m_pNews->m_nLocalVersion, 100);
    EXPECT_FALSE(m_pNews->m_bNewNews);
    EXPECT_FALSE(Exists("qvx_newsKR.part"));
    EXPECT_FALSE(Exists("news.n"));
}

TEST_F(NewsDownloadThreaded, ReportsFromSeveralThreadsAnswerTheOneDownloadOnce)
{
    m_pNews->SetNewsVersion(103);
    WriteBytes(SavePath("qvx_newsKR.part"), "downloaded picture");

    std::vector<std::thread> javaSide;
    for (int i = 0; i < 4; ++i) {
        javaSide.emplace_back([] {
            for (int j = 0; j < 50; ++j) {
                Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(nullptr, nullptr, 1);
            }
        });
    }
    RunFramesWhileDownloading();
    for (std::thread& thread : javaSide) {
        thread.join();
    }
    engine::Scheduler::shared().tick(kFrameSeconds);  // whatever came late is taken now and ignored

    EXPECT_FALSE(m_pNews->m_bDownloading);
    EXPECT_EQ(m_pNews->m_nLocalVersion, 103);
    EXPECT_EQ(ReadBytes(SavePath("qvx_newsKR_1.png")), "downloaded picture");
    m_pNews->OpenNews();
    EXPECT_FALSE(m_pNews->m_bNewNews);
}

}  // namespace
