/*
 * Constructing CInitObject runs the game's whole start-up, and the tests here check what it leaves
 * behind in the singletons, the scheduler, the audio record and the save folder. A test first
 * prepares the inputs (device language, resource root, save files, clock), then constructs the
 * object, then reads the results through CSingleton. That order matters, because the constructor
 * does its reading at once and a file written later would go unnoticed. The fixture supplies a
 * temporary save folder and empties the shared message and audio records, so counts start from
 * zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/platform/Application.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CConfigManager.h"
#include "Framework/CGameFile.h"
#include "Framework/CInitObject.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Framework/UTIL.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBillingManager.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CNewsManager.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "TempStorageFolders.h"
#include "engine/GraphicsTestSupport.h"

namespace {

// A minimal application whose overrides do nothing, so that start-up work seen in a test comes
// from CInitObject and not from launch code.
class TestApplication : public engine::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A fresh writable folder; the shipped texts.
class InitObjectTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the steps below and the tests build on its folders.
        TempStorageFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(std::string(QVX_SOURCE_DIR) + "/Resources");
        // Both records outlive a single test. Without clearing them, a notice or preload from an
        // earlier test would spoil the exact counts checked later.
        engine::MessageBox::clearRecord();
        engine::AudioEngine::shared().clearRecord();
    }

    // A storage file of the writable folder, scrambled as the game writes it.
    void PutScrambled(const std::string& name, std::string text) const
    {
        // XOR with one fixed byte undoes itself, so this loop turns plain text into the stored
        // form and would turn the stored form back. The text is taken by value, so the caller's
        // string stays readable.
        for (char& c : text) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
        }
        WriteBytes(SavePath(name), text);
    }

    // As a fixture member it exists before SetUp runs and lasts until after TearDown, so the
    // application is there for the whole test.
    TestApplication application;
};

// One row per device language: whether the Korean table is expected, and the text that id 1 must
// then give.
struct stLanguageCase
{
    engine::Language eLanguage;
    bool bKorean;
    const char* szText1;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the language name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const stLanguageCase& c, std::ostream* out)
{
    *out << engine::languageName(c.eLanguage);
}

// Both TEST_P bodies on this fixture run once per language row, so five rows give ten tests.
class InitObjectLanguageTest : public InitObjectTest, public ::testing::WithParamInterface<stLanguageCase>
{
};

TEST_P(InitObjectLanguageTest, OnlyAKoreanDeviceGetsTheKoreanTexts)
{
    // The language has to be set before the constructor runs, because the text table is chosen
    // while it runs.
    engine::Application::setDeviceLanguage(GetParam().eLanguage);
    const CInitObject init;

    const CTextManager* const texts = CSingleton<CTextManager>::GetSingleton();
    EXPECT_EQ(texts->m_bKorean, GetParam().bKorean);
    EXPECT_STREQ(texts->GetText(1), GetParam().szText1);
    // EXPECT_STREQ tells a null pointer from an empty string, so an id without a text must give a
    // real empty string here.
    EXPECT_STREQ(texts->GetText(125), "") << "one table, read once";
}

// Holds the won and the dollar form of one pack side by side. The coin amount and product id do
// not depend on the language; the price and its text do.
struct stPackCase
{
    const char* szProductID;
    float fWon;
    float fDollar;
    int nCoin;
    const char* szWonText;
    const char* szDollarText;
};

// Packs 1 to 5.
const stPackCase kPacks[] = {
    {"qvx_coin_1", 1100.0f, 0.99f, 400, "1,100원", "US $0.99"},
    {"qvx_coin_2", 2200.0f, 1.99f, 880, "2,200원", "US $1.99"},
    {"qvx_coin_3", 5500.0f, 4.99f, 2400, "5,500원", "US $4.99"},
    {"qvx_coin_4", 11000.0f, 9.99f, 5200, "11,000원", "US $9.99"},
    {"qvx_coin_5", 22000.0f, 19.99f, 11200, "22,000원", "US $19.99"},
};

TEST_P(InitObjectLanguageTest, TheCoinPacksArePricedInWonOnlyOnAKoreanDevice)
{
    engine::Application::setDeviceLanguage(GetParam().eLanguage);
    const CInitObject init;

    const CBillingManager* const billing = CSingleton<CBillingManager>::GetSingleton();
    for (int id = 1; id <= 5; ++id) {
        // Pack ids start at 1 and the array at 0, so pack 5 is compared with kPacks[4].
        const stPackCase& pack = kPacks[id - 1];
        const CBillingManager::stItemInfo* const info = billing->GetItemInfo(id);
        // A fatal check, because the lines below dereference the pointer.
        ASSERT_NE(info, nullptr) << "pack " << id;
        EXPECT_EQ(info->strProductID, pack.szProductID);
        EXPECT_EQ(info->nCoin, pack.nCoin) << "pack " << id;
        EXPECT_FLOAT_EQ(info->fPrice, GetParam().bKorean ? pack.fWon : pack.fDollar) << "pack " << id;
        EXPECT_EQ(billing->GetPriceString(id), GetParam().bKorean ? pack.szWonText : pack.szDollarText);
    }
    // Id 6 is the first one past the last pack, so it shows that exactly these five are reachable
    // and that an unknown id yields null.
    EXPECT_EQ(billing->GetItemInfo(6), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, InitObjectLanguageTest,
                         ::testing::Values(stLanguageCase{engine::Language::Korean, true, "로그인"},
                                           stLanguageCase{engine::Language::English, false, "Log In"},
                                           stLanguageCase{engine::Language::Japanese, false, "Log In"},
                                           stLanguageCase{engine::Language::Chinese, false, "Log In"},
                                           stLanguageCase{engine::Language::Other, false, "Log In"}),
                         [](const ::testing::TestParamInfo<stLanguageCase>& info) {
                             // The returned name becomes part of the test name, so it must differ
                             // for each row and hold only letters, digits or underscores.
                             return std::string(engine::languageName(info.param.eLanguage));
                         });

TEST_F(InitObjectTest, AMissingTextTableIsStillReportedButLaterMissingFilesAreNot)
{
    // Replaces the shipped resources chosen in SetUp with a folder that holds no text table.
    engine::FileUtils::shared().setResourceRoot(ResourcePath("").string());
    const CInitObject init;

    // Exactly one notice is expected: the text table is read while notices are still on, and
    // whatever else is missing after that stays silent.
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_STREQ(CSingleton<CTextManager>::GetSingleton()->GetText(1), "");
    EXPECT_FALSE(engine::FileUtils::shared().popupOnMissingFile());
    // Asks for a file that is not there once start-up is over. The call fails, and the count below
    // must remain at 1.
    EXPECT_FALSE(engine::FileUtils::shared().readContentFile("set"));
    EXPECT_EQ(engine::MessageBox::shown().size(), 1u);
}

TEST_F(InitObjectTest, ReadsTheSaveNameFirstAndThenTheRecordStoredUnderIt)
{
    // The user file is a name field of fixed width, padded with zero bytes, followed by one byte
    // for the privacy consent.
    std::string userFile(CUserDataManager::USER_FILE_NAME_BYTES, '\0');
    // Five bytes replace five, so the field keeps its width and the flag pushed next lands
    // directly behind it.
    userFile.replace(0, 5, "Guest");
    userFile.push_back('\1');
    WriteBytes(SavePath("user"), userFile);
    // Unlike the user file, the record is stored scrambled, so it goes through the XOR before it
    // is written.
    std::string record = R"({"Coin": 1234})";
    for (char& c : record) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kStorageScrambleByte);
    }
    WriteBytes(SavePath("Guest.u2"), record);

    const CInitObject init;

    const CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    EXPECT_EQ(user->m_strSaveName, "Guest");
    EXPECT_TRUE(user->m_bAgreePrivacy);
    // 1234 can only come from Guest.u2, and that file name is known only once the save name has
    // been read. Reading in the other order would miss the record.
    EXPECT_EQ(user->m_nCoin, 1234);
}

TEST_F(InitObjectTest, AFirstStartWithoutAnyFileEndsWithTheDefaults)
{
    const CInitObject init;

    const CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    EXPECT_EQ(user->m_strSaveName, "");
    EXPECT_EQ(user->m_nCoin, CUserDataManager::START_COIN);
    const CNewsManager* const news = CSingleton<CNewsManager>::GetSingleton();
    EXPECT_EQ(news->m_nLocalVersion, 100);
    EXPECT_FALSE(news->m_bNewNews);
    EXPECT_FALSE(news->m_bShowMenu);
    EXPECT_NE(CSingleton<CBillingManager>::GetSingleton()->GetItemInfo(5), nullptr);
    // On a first start missing save files are normal, so none of them may raise a notice.
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_TRUE(SaveFolderEntries().empty()) << "the start-up only reads";
}

TEST_F(InitObjectTest, ReadsTheSettingsAfterTheSoundsSoASavedMuteSilencesEffects)
{
    {
        // The inner block ends this object's life before start-up begins, because the settings
        // must be on disk by then.
        CGameFile set("set", 2, true);
        set.AddNumber("root", "sound", 0);
        set.AddNumber("root", "bgm", 1);
    }

    const CInitObject init;

    EXPECT_EQ(CSingleton<CConfigManager>::GetSingleton()->GetValue(CConfigManager::eCONFIG_INDEX_SOUND), 0);
    // Drops what start-up itself recorded, so a PlayEffect entry found below can only come from
    // the next call.
    engine::AudioEngine::shared().clearRecord();
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(1);
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        EXPECT_NE(event.call, engine::AudioEngine::Call::PlayEffect) << event.path;
    }
}

TEST_F(InitObjectTest, LoadsTheNewsStateOfTheWrittenFile)
{
    // Version 103 differs from the default of 100, so a pass proves that the file was really read.
    PutScrambled("news.n", R"({"NewsVersion": 103, "NewNews": 1})");

    const CInitObject init;

    const CNewsManager* const news = CSingleton<CNewsManager>::GetSingleton();
    EXPECT_EQ(news->m_nLocalVersion, 103);
    EXPECT_TRUE(news->m_bNewNews);
    // The file has no key for this flag; it is expected to be set along with the new-news flag.
    EXPECT_TRUE(news->m_bShowMenu);
}

TEST_F(InitObjectTest, ACorruptNewsFileLeavesTheDefaultsAndRaisesNoNotice)
{
    // The same text as in the test above, so the missing scramble is the only difference.
    // Unscrambling plain JSON yields bytes that no longer parse.
    WriteBytes(SavePath("news.n"), R"({"NewsVersion": 103, "NewNews": 1})");  // not scrambled

    const CInitObject init;

    const CNewsManager* const news = CSingleton<CNewsManager>::GetSingleton();
    EXPECT_EQ(news->m_nLocalVersion, 100);
    EXPECT_FALSE(news->m_bNewNews);
    EXPECT_FALSE(news->m_bShowMenu);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

TEST_F(InitObjectTest, AfterStartUpTheSchedulerRunsTheSocialBillingAndSoundPumpsInThisOrder)
{
    // The launch creates the social hub before the registration.
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    ASSERT_TRUE(scheduler.scheduledTargets().empty());
    CSingleton<CSocialManager>::GetSingleton();
    // With a single target scheduled, its address must be the social pump, which can then be
    // recognised in the longer list below.
    const std::vector<const void*> social = scheduler.scheduledTargets();
    ASSERT_EQ(social.size(), 1u);
    // Reads the raw instance pointer, since GetSingleton would create the manager and spoil the
    // check.
    ASSERT_EQ(CSingleton<CSoundManager>::m_pInstance, nullptr);

    const CInitObject init;

    // The sound manager is the only other one with a pump, and the registration creates it.
    ASSERT_NE(CSingleton<CSoundManager>::m_pInstance, nullptr);
    const std::vector<const void*> pumps = scheduler.scheduledTargets();
    ASSERT_EQ(pumps.size(), 3u);
    EXPECT_EQ(pumps[0], social[0]);
    // Billing schedules a separate update object rather than itself, so the comparison uses
    // GetUpdate().
    EXPECT_EQ(pumps[1], CSingleton<CBillingManager>::GetSingleton()->GetUpdate());
    // The sound pump's address is not compared directly. It is identified by elimination here and
    // by its effect below.
    EXPECT_NE(pumps[2], pumps[0]);
    EXPECT_NE(pumps[2], pumps[1]);

    // The last one is the sound manager's: after a tick an effect may sound again.
    CSoundManager* const sound = CSingleton<CSoundManager>::GetSingleton();
    engine::AudioEngine::shared().clearRecord();
    // The first call sounds, the repeat within the same tick is dropped, and the call after the
    // tick sounds again: 2 in all. Without a working pump the count would be 1, and without the
    // limit 3.
    sound->PlayEffect(CSoundManager::eSOUND_ID_POP);
    sound->PlayEffect(CSoundManager::eSOUND_ID_POP);
    scheduler.tick(1.0f / 60.0f);
    sound->PlayEffect(CSoundManager::eSOUND_ID_POP);
    int played = 0;
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        played += event.call == engine::AudioEngine::Call::PlayEffect ? 1 : 0;
    }
    EXPECT_EQ(played, 2);
}

TEST_F(InitObjectTest, SeedsTheRandomNumbersFromTheClock)
{
    // A fixed time makes the seed predictable. The expected numbers are drawn from that seed
    // first, using the same remainder by 1000 that GetRand1000 must apply.
    constexpr std::int64_t kNow = 1'380'000'000;
    ::srand48(static_cast<long>(kNow));
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) {
        expected.push_back(static_cast<int>(::lrand48() % 1000));
    }
    ::srand48(7);
    // The generator was just reseeded with 7, so the expected numbers can return only if start-up
    // seeds it again from this clock.
    SetGameClock({[] { return kNow; }, {}});

    const CInitObject init;

    // The first three draws must match, so start-up may not use up a random number after seeding.
    std::vector<int> drawn;
    for (int i = 0; i < 3; ++i) {
        drawn.push_back(UTIL::GetRand1000());
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(InitObjectTest, StartsAnalyticsAndLoadsTheSounds)
{
    const CInitObject init;

    int preloadedEffects = 0;
    int preloadedMusic = 0;
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        preloadedEffects += event.call == engine::AudioEngine::Call::PreloadEffect ? 1 : 0;
        preloadedMusic += event.call == engine::AudioEngine::Call::PreloadMusic ? 1 : 0;
    }
    // SetUp emptied the record, so these totals are the preloads of this one start-up.
    EXPECT_EQ(preloadedEffects, 24);
    EXPECT_EQ(preloadedMusic, 2);

    // A tracker handed in now is dropped, since the start-up has started one already.
    struct stProbe : CAnalytics
    {
        explicit stProbe(bool& started) : bStarted(started) {}
        void Start() override { bStarted = true; }
        // A reference to a flag outside the probe, because the manager takes ownership and may
        // destroy the probe before the flag is checked.
        bool& bStarted;
    };
    bool probeStarted = false;
    CSingleton<CAnalyticsManager>::GetSingleton()->Start(std::make_unique<stProbe>(probeStarted));
    EXPECT_FALSE(probeStarted);
}

// Pairs are spelled out because the number in a frame name does not follow the id: 44 shows
// ItemIcon002 while 47 shows ItemIcon001.
struct stSpriteRow
{
    int nID;
    const char* szFrame;
};

// Every sprite id with the frame it must show.
const stSpriteRow kSpriteRows[] = {
    {1, "Logo"},
    {2, "Block_Transparent"},
    {3, "Block01_01"},
    {4, "Block01_02"},
    {5, "Block01_03"},
    {6, "Block01_04"},
    {7, "Block01_05"},
    {8, "Block01_01_blank"},
    {9, "Block01_02_blank"},
    {10, "Block01_03_blank"},
    {11, "Block01_04_blank"},
    {12, "Block01_05_blank"},
    {13, "Block01_01_selected"},
    {14, "Block01_02_selected"},
    {15, "Block01_03_selected"},
    {16, "Block01_04_selected"},
    {17, "Block01_05_selected"},
    {18, "BlockBomb_01"},
    {19, "BlockBomb_02"},
    {20, "BlockBomb_03"},
    {21, "BlockBomb_Gold_01"},
    {22, "BlockBomb_Gold_02"},
    {23, "BlockBomb_Gold_03"},
    {24, "BlockBomb_Cold"},
    {25, "BlockItem_01"},
    {26, "BlockItem_02"},
    {27, "BlockItem_03"},
    {28, "BlockItem_04"},
    {29, "BlockItem_05"},
    {30, "Coin"},
    {31, "Star"},
    {32, "Cell001"},
    {33, "Rank001"},
    {34, "Rank002"},
    {35, "Rank003"},
    {36, "PhotoBack"},
    {37, "StarSendBt"},
    {38, "ItemCard"},
    {39, "UserCard"},
    {40, "CardSelect"},
    {41, "LockItemCard"},
    {42, "FrInvateBt"},
    {43, "ItemIcon000"},
    {44, "ItemIcon002"},
    {45, "ItemIcon003"},
    {46, "ItemIcon004"},
    {47, "ItemIcon001"},
    {48, "ItemIcon005"},
    {49, "ItemIcon006"},
    {50, "ItemIcon007"},
    {51, "ItemIcon008"},
    {52, "ItemIcon009"},
    {53, "ItemIcon010"},
    {54, "CoinsIcon"},
    {55, "SkullIcon"},
    {56, "ItemUnknownIcon"},
    {57, "ItemOwnIcon"},
    {58, "ItemIconStar"},
    {59, "FeverGage1"},
    {60, "FeverGage2"},
    {61, "FeverGage3"},
    {62, "Block_BackEffect"},
};

TEST_F(InitObjectTest, RegistersTheIdleAnimationAndEverySpriteId)
{
    // One sheet that holds every frame, each on its own pixel.
    const graphics_test::TempDir dir;
    std::string frames;
    int x = 0;
    for (const stSpriteRow& row : kSpriteRows) {
        // The running x gives each frame its own column: Logo starts at 0 and the last row at 61.
        // After the loop x is 62, which serves as the image width below.
        frames += graphics_test::atlasFrame(row.szFrame, "{{" + std::to_string(x++) + ",0},{1,1}}");
    }
    graphics_test::writePng(dir.file("All.png"), x, 1, graphics_test::solid(x, 1, {255, 0, 0, 255}));
    graphics_test::writeText(dir.file("All.plist"), graphics_test::atlasPlist(frames));

    const CInitObject init;
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    // Loaded after start-up, so the ids are registered before their frames exist. The path has no
    // extension, as it stands for both the image and the plist.
    sprites->CreateSpriteFrames(dir.file("All"), false);

    // The loop compares two lookups with each other, which means something only if the frames were
    // loaded. The count also shows that no two rows share a frame name.
    ASSERT_EQ(engine::SpriteFrameCache::shared().frameCount(), 62u);
    for (const stSpriteRow& row : kSpriteRows) {
        EXPECT_EQ(sprites->GetSpriteFrame(row.nID),
                  engine::SpriteFrameCache::shared().frameByName(row.szFrame))
            << "sprite id " << row.nID;
    }
    // 0 and 63 lie just outside the range of registered ids on either side, and both must give
    // null.
    EXPECT_EQ(sprites->GetSpriteFrame(0), nullptr);
    EXPECT_EQ(sprites->GetSpriteFrame(63), nullptr);
    EXPECT_EQ(sprites->GetAnimationIDName(100), "idle");
    EXPECT_EQ(sprites->GetAnimationIDName(0), "");
}

// Expected record of one item. The icon is a sprite id from the table above, so item 1 with icon
// 44 shows ItemIcon002.
struct stItemCase
{
    int nID;
    int nKind;
    int nPrice;
    int nIcon;
};

TEST_F(InitObjectTest, RegistersTheItemsAndOffersThemInListOrder)
{
    const CInitObject init;

    const CItemDataManager* const items = CSingleton<CItemDataManager>::GetSingleton();
    // For items 1 to 10 the icon is the id plus 43. Item 11 breaks the pattern with icon 56 and
    // costs nothing.
    const stItemCase cases[] = {
        {1, 1, 40, 44}, {2, 1, 50, 45}, {3, 1, 30, 46}, {4, 1, 90, 47},  {5, 1, 80, 48}, {6, 2, 60, 49},
        {7, 2, 60, 50}, {8, 1, 60, 51}, {9, 1, 60, 52}, {10, 1, 70, 53}, {11, 3, 0, 56},
    };
    for (const stItemCase& c : cases) {
        const CItemDataManager::stItemInfo* const info = items->GetItemInfo(c.nID);
        ASSERT_NE(info, nullptr) << "item " << c.nID;
        EXPECT_EQ(info->nKind, c.nKind) << "item " << c.nID;
        EXPECT_EQ(info->nPrice, c.nPrice) << "item " << c.nID;
        EXPECT_EQ(info->nIconSpriteID, c.nIcon) << "item " << c.nID;
    }
    EXPECT_EQ(items->GetItemInfo(12), nullptr);

    const CContentManager* const content = CSingleton<CContentManager>::GetSingleton();
    // Walks the positions from 0 up to the size reported for the same mask, so the result shows
    // both the selection and the order.
    const auto listOf = [content](const int modeMask) {
        std::vector<int> ids;
        for (int n = 0; n < content->GetContentTypeSize(CContentManager::eCONTENT_TYPE_ITEM, modeMask); ++n) {
            ids.push_back(content->GetOrderContentValue(CContentManager::eCONTENT_TYPE_ITEM, modeMask, n));
        }
        return ids;
    };
    EXPECT_EQ(listOf(2), (std::vector<int>{3, 1, 2, 6, 7, 5, 4}));
    EXPECT_EQ(listOf(4), (std::vector<int>{3, 6, 8, 9, 10}));
    // Mask 6 is 2 and 4 combined, and a row matches if it shares a bit. The lists of 7 and 5 items
    // have 3 and 6 in common, and each of those appears once, giving 10.
    EXPECT_EQ(listOf(6), (std::vector<int>{3, 1, 2, 6, 8, 9, 7, 10, 5, 4})) << "item 11 is offered nowhere";
}

TEST_F(InitObjectTest, AnItemRowWithoutModesAddsNoContentRowAndARepeatedIdKeepsItsRecord)
{
    CInitObject init;
    // The arguments are id, kind, price, icon and mode mask. Item 3 is already registered, so its
    // price stays 30 instead of 999, yet mask 4 still adds a content row.
    init.AddItemInfo(3, 2, 999, 50, 4);
    // Mask 0 belongs to no mode: the item record is created, but the lists do not grow.
    init.AddItemInfo(12, 1, 10, 55, 0);

    EXPECT_EQ(CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(3)->nPrice, 30);
    EXPECT_EQ(CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(12)->nPrice, 10);
    const CContentManager* const content = CSingleton<CContentManager>::GetSingleton();
    // Ten rows from start-up plus the repeated item 3 make 11; item 12 adds none.
    EXPECT_EQ(content->GetContentTypeSize(CContentManager::eCONTENT_TYPE_ITEM, 6), 11)
        << "the repeated item still gets its content row";
    // Mask 4 had five entries at positions 0 to 4, so the new row sits at position 5, at the end
    // and not beside the first item 3.
    EXPECT_EQ(content->GetOrderContentValue(CContentManager::eCONTENT_TYPE_ITEM, 4, 5), 3);
}

}  // namespace

// A kill during a save leaves the writer's temporary beside the file. Start-up removes exactly the
// temporaries of the game's own files, before anything is read, and leaves every other name alone.
TEST_F(InitObjectTest, RemovesTheLeftoverTemporariesOfTheGamesOwnSaves)
{
    // The pattern is a dot, the name of a game save, another dot and exactly six letters or
    // digits. An empty save name gives the file .trl, hence the two leading dots in one entry.
    const std::vector<std::string> leftovers = {".user.AbC123", ".P1.u2.x9Y8z7", ".P1i.000000",
                                                ".P1.f.zzzzzz", ".P1.if.Q1w2E3", ".P1.trl.aaaaaa",
                                                "..trl.abcdef", ".set.123456",   ".news.n.ZZZZZZ"};
    // Each name misses the pattern in some way: no leading dot, a suffix of five, seven or no
    // characters, a hyphen in the suffix, a space in the save name, or a base name that is not one
    // of the game's saves.
    const std::vector<std::string> others = {"P1.u2",        ".user.AbC12",    ".user.AbC1234",
                                             ".user.ab-def", "x.u2.abcdef",    ".photo.png.abcdef",
                                             ".user.",       ".a b.u2.abcdef", ".qvx_newsEN.part.abcdef"};
    for (const std::string& name : leftovers) {
        WriteBytes(SavePath(name), "half a save");
    }
    for (const std::string& name : others) {
        WriteBytes(SavePath(name), "not ours");
    }
    // Its name fits the pattern completely, so only the check for a regular file can spare it.
    std::filesystem::create_directory(SavePath(".set.abcdef"));

    const CInitObject init;

    std::vector<std::string> remaining = SaveFolderEntries();
    std::sort(remaining.begin(), remaining.end());
    for (const std::string& name : leftovers) {
        EXPECT_EQ(std::count(remaining.begin(), remaining.end(), name), 0) << name;
    }
    for (const std::string& name : others) {
        EXPECT_EQ(std::count(remaining.begin(), remaining.end(), name), 1) << name;
    }
    EXPECT_EQ(std::count(remaining.begin(), remaining.end(), ".set.abcdef"), 1)
        << "a folder is never removed";
}
