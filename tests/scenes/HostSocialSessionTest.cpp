#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"
#include "Framework/CSingleton.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/HostRun.h"

#ifdef QVX_HOST_BINARY

// A Korean social player's day, played by the headless host from sessions/social-day.txt with the
// stand-in Java side answering as sessions/social-player.json says and the fake game server beside the
// session. Every expected value is worked out here from the rules and the profile:
//
// The phone already holds Mina's own record (the profile's player.record: 498 experience, the rest a new
// player's), so her log-in loads it and the guest's record is not taken over: it stays the guest's.
//
// Coins: the guest starts with 500 and the daily popup's OK adds 50 (550). The log-in loads Mina's own
// record: a new player's 500, and her record has not had today's daily coins, so its popup adds 50
// again (550). The first social log-in is thanked with 1,000 (1,550); the invitation of a friend who does not play gives 1,000 once (2,550);
// the gift shop's first card, item 4, costs 30 (2,520); the message box receives both waiting gifts at
// once, one of them 100 coins (2,620); the first coin pack holds 400 (3,020); the cancelled purchase
// adds nothing; the Blitz game without items earns nothing (its coins are the whole part of
// 1,400 x 0.00012 + 1 x 0.2 = 0.368: none), but its experience takes her to level 2, which gives 100
// (3,120); the rank-up boast to Jun, a feed to a friend, adds 100 (3,220). The tournament's end gives no
// coins.
//
// Level: level 2 needs 500 experience. The game gives the whole part of 1,400 x 0.005 = 7, so 498 + 7 =
// 505 reaches it: after the game over the level-up screen shows level 2 and its score bonus, half the
// level rounded up in percent: +1%. The top bar's rate is the way from the level's threshold to the
// next: 498 of 500 (99%) before the game, 5 of 1,000 (0%) after.
//
// Ranking: a week total is the Blitz best plus the Bomb best; Sora's is 90,000 + 4,000 = 94,000 and
// Jun's 300 + nothing (-1 counts as no game) = 300. The player has none before the game.
//
// Blitz: a pause of half a second stops the game's clock, so it ends 60.5 s after its start. The chain
// is five blocks of one colour at fever level 0: 200 x 5 + 200 x 5 - 600 = 1,400; the
// level-1 bonus of 1 percent makes the week best 1,400 + 14 = 1,414, past Jun's 300 but not Sora's:
// the rank-up screen shows Mina third before and second now, Jun the other way round.
//
// Tournament: the week ends 170 s after the start. The log-in reached the server at about 11.6 s, which
// had moved its clock on by the 11 whole seconds passed: 159 s left, read at 13.8 s as 0 days, 0 hours
// and 2 whole minutes. At 170 s the week's scores become last week's: Sora 94,000, Mina 1,414, Jun 300,
// and the player is second.
//
// The screens after the log-in's two popups come 1 s later than on a first log-in, and those after the
// game over 2 s later again, for the level-up screen.
//
// News: the server's version 101 is newer than none, so the log-in downloads the picture; the version's
// slot is 101 mod 2 = 1, and the news shows qvx_newsKR_1.png.

namespace {

using host_test::HostOptions;
using host_test::HostResult;
using host_test::PrintedNode;
using host_test::TemporaryFolder;
using host_test::TreePrint;

const std::filesystem::path kSessions = std::filesystem::path(QVX_SOURCE_DIR) / "sessions";
const std::filesystem::path kDay = kSessions / "social-day.txt";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The narration's lines, in order.
std::vector<std::string> ScreenLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[screen] ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The top bar's coins as the narration tells them, each change once.
std::vector<std::string> CoinsTold(const std::string& out)
{
    std::vector<std::string> coins;
    for (const std::string& line : ScreenLines(out)) {
        const std::size_t at = line.find("; coins ");
        if (at == std::string::npos) {
            continue;
        }
        const std::string value = line.substr(at + 8);
        if (coins.empty() || coins.back() != value) {
            coins.push_back(value);
        }
    }
    return coins;
}

bool Told(const std::string& out, const std::string& layer)
{
    for (const std::string& line : ScreenLines(out)) {
        if (line.find(layer) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The day's own session, with the narration and any further arguments.
HostResult RunDay(const TemporaryFolder& folder, std::vector<std::string> extra = {"--narrate"})
{
    HostOptions options = host_test::ScriptsOwnSession(kDay, folder.path() / "save");
    options.extraArguments = std::move(extra);
    return host_test::RunHost(options);
}

// The sample profile with some answers changed, written into the folder with a copy of its photos;
// returns its path.
std::filesystem::path VariantProfile(const TemporaryFolder& folder, const std::string& answersJson)
{
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> profile(
        cJSON_Parse(ReadFile(kSessions / "social-player.json").c_str()), &cJSON_Delete);
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> changes(cJSON_Parse(answersJson.c_str()), &cJSON_Delete);
    EXPECT_TRUE(profile && changes);
    cJSON* const answers = cJSON_GetObjectItemCaseSensitive(profile.get(), "answers");
    for (cJSON* change = changes->child; change != nullptr; change = change->next) {
        cJSON_DeleteItemFromObjectCaseSensitive(answers, change->string);
        cJSON_AddItemToObject(answers, change->string, cJSON_Duplicate(change, true));
    }
    char* const printed = cJSON_Print(profile.get());
    std::string text = printed;
    cJSON_free(printed);
    // A profile reads its pictures from its own folder, so the photos go beside it.
    std::filesystem::copy(kSessions / "social-photos", folder.path() / "social-photos",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path path = folder.path() / "profile.json";
    std::ofstream(path) << text;
    return path;
}

// The texts a printed subtree shows, in print order.
void CollectTexts(const PrintedNode& node, std::vector<std::string>& texts)
{
    if (!node.text.empty() && node.Shown()) {
        texts.push_back(node.text);
    }
    for (const auto& child : node.children) {
        CollectTexts(*child, texts);
    }
}

const PrintedNode* Layer(const TreePrint& print, const std::string& kind)
{
    return print.Find({kind});
}

TEST(HostSocialSession, TheDayReachesEveryScreenWithTheCoinsOfItsAnswers)
{
    const TemporaryFolder folder;
    const HostResult run = RunDay(folder);
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    for (const char* const screen :
         {"CLoginScene (CLoginCBLayer)", "CMenuCBLayer", "CFriendsCBLayer", "CGiftShopCBLayer",
          "CMessageBoxCBLayer", "CCoinShopCBLayer", "CPlayBlitzScene", "CPauseCBLayer", "CGameOverBlitzCBLayer",
          "CLevelUpCBLayer", "CRankUpdateCBLayer", "CNewsCBLayer", "CSettingCBLayer", "CTourEndCBLayer"}) {
        EXPECT_TRUE(Told(run.out, screen)) << screen;
    }
    const std::vector<std::string> expected = {"500",   "550",   "500",   "550",   "1,550", "2,550",
                                               "2,520", "2,620", "3,020", "3,120", "3,220"};
    EXPECT_EQ(CoinsTold(run.out), expected);

    // Each answer as the profile says, once.
    EXPECT_EQ(Count(run.err, "java answer at 22.550 s: facebookRequestFriend(300001) -> success"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "facebookRequestFriend(300001) -> "), 1u);
    EXPECT_EQ(Count(run.err, "java answer at 46.050 s: requestPurchase(qvx_coin_1) -> success"), 1u);
    EXPECT_EQ(Count(run.err, "java answer at 50.050 s: requestPurchase(qvx_coin_1) -> cancel"), 1u);
    EXPECT_EQ(Count(run.err, "facebookFeedFriend(200001) -> success"), 1u);
    EXPECT_NE(run.out.find("session ended after 188.000 s of simulated time: 11280 frame(s) stepped, "
                           "136 event(s) delivered, 0 dropped; running scene CMenuScene showing CMenuBackCBLayer, "
                           "CMenuCBLayer, CTopInfoCBLayer;"),
              std::string::npos);
}

TEST(HostSocialSession, ThePrintsHoldTheFriendsTheRankingTheNewsAndTheTournamentsEnd)
{
    const TemporaryFolder folder;
    const HostResult run = RunDay(folder, {});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    // The weekly ranking with the friends, and the time left.
    const TreePrint menu(run.out, "13.800");
    ASSERT_NE(Layer(menu, "CMenuCBLayer"), nullptr);
    std::vector<std::string> texts;
    CollectTexts(*Layer(menu, "CMenuCBLayer"), texts);
    const std::vector<std::string> ranking(texts.begin(), texts.begin() + 12);
    const std::vector<std::string> expectedRanking = {"Sora", "Lv.7", "94,000",    " 1", "Jun", "Lv.3",
                                                      "300",  " 2",   "Mina", "Lv.1", "기록 없음", " -"};
    EXPECT_EQ(ranking, expectedRanking);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "종료까지 0일 0시간 2분"), texts.end());

    // The friends who do not play: Hana with her photo over the frame, Tae (no photo file) with the frame
    // alone, as for a photo that never downloaded.
    const TreePrint friends(run.out, "18.500");
    const PrintedNode* const list = friends.Find({"CFriendsCBLayer", "Node#12", "Layer", "TableView", "Node"});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->children.size(), 3u);
    const auto photoSprites = [](const PrintedNode& row) {
        int count = 0;
        for (const auto& child : row.children) {
            count += child->kind == "Sprite" && child->x == 45 && child->y == 25 && child->Shown() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(list->children[1]->Child("SystemFontLabel@80,25")->text, "Hana");
    EXPECT_EQ(photoSprites(*list->children[1]), 2);
    EXPECT_EQ(list->children[2]->Child("SystemFontLabel@80,25")->text, "Tae");
    EXPECT_EQ(photoSprites(*list->children[2]), 1);

    // The challenge window names the next friend to pass.
    const TreePrint challenge(run.out, "58.250");
    const PrintedNode* const bar =
        challenge.Find({"CPlayBlitzCBLayer", "CChallengeCBNode", "Node#2", "SystemFontLabel#1"});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text, "Jun : 300");

    // The level-up screen: level 2 and its bonus.
    const TreePrint levelUp(run.out, "128.000");
    EXPECT_EQ(levelUp.VisibleLayers(), std::vector<std::string>{"CLevelUpCBLayer"});
    const PrintedNode* const level = levelUp.Find({"CLevelUpCBLayer", "#10"});
    const PrintedNode* const bonus = levelUp.Find({"CLevelUpCBLayer", "#12"});
    ASSERT_NE(level, nullptr);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(level->text, "2");
    EXPECT_EQ(bonus->text, "+1%");

    // The rank-up screen: Mina from third to second, Jun from second to third.
    const TreePrint rankUp(run.out, "130.000");
    const PrintedNode* const mine = rankUp.Find({"CRankUpdateCBLayer", "Node#11"});
    const PrintedNode* const passed = rankUp.Find({"CRankUpdateCBLayer", "Node#10"});
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(mine->Child("#11")->text, "1,414");
    EXPECT_EQ(mine->Child("#12")->text, "3");
    EXPECT_EQ(mine->Child("#13")->text, "2");
    EXPECT_EQ(passed->Child("SystemFontLabel#10")->text, "Jun");
    EXPECT_EQ(passed->Child("#12")->text, "2");
    EXPECT_EQ(passed->Child("#13")->text, "3");

    // The news shows the downloaded picture.
    const TreePrint news(run.out, "138.000");
    const PrintedNode* const picture = news.Find({"CNewsCBLayer", "Node#10", "Sprite"});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame, "qvx_newsKR_1.png");

    // Last week's ranking at the tournament's end.
    const TreePrint tourEnd(run.out, "184.000");
    ASSERT_NE(Layer(tourEnd, "CTourEndCBLayer"), nullptr);
    texts.clear();
    CollectTexts(*Layer(tourEnd, "CTourEndCBLayer"), texts);
    const std::vector<std::string> expectedEnd = {"지난주 결과", "Sora", "94,000", " 1",  "Mina", "1,414",
                                                  " 2",        "Jun",  "300",    " 3",  "2nd"};
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 11), expectedEnd);

    // The files: the photos the Java side stored (none for Tae), the news picture, the player's record.
    const std::filesystem::path save = folder.path() / "save";
    for (const char* const file : {"100001.png", "200001.png", "200002.png", "300001.png", "qvx_newsKR_1.png",
                                   "100001.u2"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(save / file)) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(save / "300002.png"));
    EXPECT_NE(run.err.find("the photo social-photos/tae.png of 300002 cannot be read"), std::string::npos);

    // The player's record read back as the game reads it at start-up: the social player's own save, the
    // coins of the day, the best (the week's went to last week at the tournament's end, so the week best
    // reads "no game" again), and the experience before the day with the game's (the whole part of 1,400 x
    // 0.005). The guest's record was not taken over: it keeps the guest's 550 coins.
    engine::FileUtils::shared().setWritablePath(save.string() + "/");
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_strSaveName.clear();
    user->LoadUserFile();
    EXPECT_EQ(user->m_strSaveName, "100001");
    user->LoadUserData();
    EXPECT_EQ(user->m_nFacebookLogin, 1);
    EXPECT_EQ(user->m_nCoin, 3220);
    EXPECT_EQ(user->m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(user->m_MyInfo.nItemBestScore, 1414);
    EXPECT_EQ(user->m_nExp, 505);
    EXPECT_EQ(user->m_MyInfo.nLevel, 2);
    EXPECT_TRUE(user->m_bFacebookLoginReward);
    user->m_strSaveName = CUserDataManager::GUEST_NAME;
    user->LoadUserData();
    EXPECT_EQ(user->m_nCoin, 550);
    EXPECT_EQ(user->m_nExp, 0);
}

TEST(HostSocialSession, OneScriptAndSeedGiveTheSamePrintsAndSaves)
{
    const TemporaryFolder first;
    const TemporaryFolder second;
    const HostResult a = RunDay(first, {});
    const HostResult b = RunDay(second, {});
    ASSERT_EQ(a.exitStatus, 0) << a.err;
    ASSERT_EQ(b.exitStatus, 0) << b.err;
    EXPECT_EQ(host_test::FirstDifference(a.out, b.out), "");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first.path() / "save")) {
        const std::filesystem::path other = second.path() / "save" / entry.path().filename();
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(other)) << entry.path().filename();
        ++files;
    }
    EXPECT_GE(files, 8);
}

// The day again with one answer made bad; each case holds what the screens must do with it.
struct stBadAnswer
{
    const char* name;
    const char* answers;  // replaces these answers of the sample profile
    std::vector<std::string> extra;
    std::function<void(const HostResult&, const std::filesystem::path& save)> check;
};

void PrintTo(const stBadAnswer& answer, std::ostream* const out)
{
    *out << answer.name;
}

class HostSocialBadAnswer : public testing::TestWithParam<stBadAnswer>
{
};

TEST_P(HostSocialBadAnswer, TheScreensHoldTheirGround)
{
    const TemporaryFolder folder;
    const std::filesystem::path profile = VariantProfile(folder, GetParam().answers);
    std::vector<std::string> extra = {"--narrate", "--social", profile.string()};
    extra.insert(extra.end(), GetParam().extra.begin(), GetParam().extra.end());
    const HostResult run = RunDay(folder, extra);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    GetParam().check(run, folder.path() / "save");
}

const stBadAnswer kBadAnswers[] = {
    {"PurchaseNeverAnswered",
     R"({"requestPurchase": {"answer": "never"}})",
     // The store is asked at 45 s; the purchase's time-out is 120 s of stepped frames.
     {"--duration", "169"},
     [](const HostResult& run, const std::filesystem::path&) {
         // The store never answers: nothing is credited, and nothing asks the store again.
         EXPECT_NE(run.err.find("java call requestPurchase(qvx_coin_1) is never answered"), std::string::npos);
         EXPECT_EQ(Count(run.err, "Quorvix.requestPurchase("), 1u);
         EXPECT_EQ(Count(run.err, "requestPurchase(qvx_coin_1) ->"), 0u);
         const std::vector<std::string> coins = CoinsTold(run.out);
         ASSERT_FALSE(coins.empty());
         EXPECT_EQ(coins.back(), "2,620");
         // The purchase's time-out takes the loading overlay away again: the shop is back, not locked.
         const std::vector<std::string> screens = ScreenLines(run.out);
         ASSERT_FALSE(screens.empty());
         EXPECT_EQ(screens.back().find("CLoadingCBLayer"), std::string::npos) << screens.back();
         EXPECT_NE(screens.back().find("CCoinShopCBLayer"), std::string::npos) << screens.back();
     }},
    {"InvitationAnsweredAfterAReturnFromTheBackground",
     R"({"facebookRequestFriend": {"answer": "success", "delaySeconds": 3.0}})",
     {"--duration", "27", "--event", "21.6,background", "--event", "26,foreground", "--print-at", "26.75"},
     [](const HostResult& run, const std::filesystem::path&) {
         // Due at 24.55 s, in the background: the answer waits for the first frame after the return.
         EXPECT_EQ(Count(run.err, "facebookRequestFriend(300001) -> success"), 1u) << run.err;
         EXPECT_NE(run.err.find("java answer at 26.000 s: facebookRequestFriend(300001) -> success"),
                   std::string::npos);
         const std::vector<std::string> coins = CoinsTold(run.out);
         ASSERT_FALSE(coins.empty());
         // Never more than the one reward.
         for (const std::string& value : coins) {
             EXPECT_TRUE(value == "500" || value == "550" || value == "1,550" || value == "2,550") << value;
         }
         // The invitation still waits after the return from the background, so its answer pays once.
         EXPECT_EQ(coins.back(), "2,550");
         EXPECT_EQ(Count(run.out, "1,000코인을 받았습니다"), 1u);
     }},
    {"FeedToAFriendRefused",
     R"({"facebookFeedFriend": {"answer": "error", "delaySeconds": 0.5}})",
     {"--duration", "134"},
     [](const HostResult& run, const std::filesystem::path&) {
         EXPECT_NE(run.err.find("java answer at 131.550 s: facebookFeedFriend(200001) -> error"), std::string::npos);
         // No boast reward: the coins stay those after the purchases, and no thanks is shown.
         for (const std::string& value : CoinsTold(run.out)) {
             EXPECT_NE(value, "3,220");
         }
         const TreePrint after(run.out, "133.500");
         ASSERT_NE(after.root(), nullptr);
         EXPECT_EQ(after.text().find("100코인을 받았습니다"), std::string::npos);
         EXPECT_EQ(after.VisibleLayers(), std::vector<std::string>{"CRankUpdateCBLayer"});
     }},
    {"PhotoDownloadFails",
     R"({"saveImgFromURL": {"answer": "error", "delaySeconds": 2.0}})",
     {"--duration", "139"},
     [](const HostResult& run, const std::filesystem::path& save) {
         // The news shows its own picture of the resources; no download is stored.
         const TreePrint news(run.out, "138.000");
         const PrintedNode* const picture = news.Find({"CNewsCBLayer", "Node#10", "Sprite"});
         ASSERT_NE(picture, nullptr);
         EXPECT_EQ(picture->frame, "100_KR.png");
         EXPECT_FALSE(std::filesystem::exists(save / "qvx_newsKR_1.png"));
         EXPECT_FALSE(std::filesystem::exists(save / "qvx_newsKR.part"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Answers, HostSocialBadAnswer, testing::ValuesIn(kBadAnswers),
                         [](const testing::TestParamInfo<stBadAnswer>& info) { return info.param.name; });

// A bad profile or a server that cannot start stops the host before the session: exit 2, one line.
struct stBadStart
{
    const char* name;
    const char* profile;  // the profile's text; null: the sample profile
    const char* serverProgram;  // the fake server program to use; null: the one built
    const char* error;          // what stderr says, after "quorvix: " ("FILE" stands for the profile)
};

void PrintTo(const stBadStart& start, std::ostream* const out)
{
    *out << start.name;
}

class HostSocialBadStart : public testing::TestWithParam<stBadStart>
{
};

TEST_P(HostSocialBadStart, IsExitTwoBeforeTheSession)
{
    const TemporaryFolder folder;
    std::string profile = (kSessions / "social-player.json").string();
    if (GetParam().profile != nullptr) {
        profile = (folder.path() / "bad.json").string();
        std::ofstream(profile) << GetParam().profile;
    }
    if (GetParam().serverProgram != nullptr) {
        ::setenv("QVX_FAKE_SERVER_PROGRAM", GetParam().serverProgram, 1);
    }
    HostOptions options = host_test::ScriptsOwnSession(kDay, folder.path() / "save");
    options.extraArguments = {"--social", profile};
    const HostResult run = host_test::RunHost(options);
    ::unsetenv("QVX_FAKE_SERVER_PROGRAM");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    std::string expected = GetParam().error;
    const std::size_t file = expected.find("FILE");
    if (file != std::string::npos) {
        expected.replace(file, 4, profile);
    }
    EXPECT_NE(run.err.find("quorvix: " + expected), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "save"));
}

const stBadStart kBadStarts[] = {
    {"NotJson", "{\n  \"player\": {\"id\": \"1\",\n    \"name\": }\n}\n", nullptr,
     "FILE:3: the social profile is not valid JSON"},
    {"UnknownField",
     "{\n  \"player\": {\"id\": \"1\"},\n  \"friendsPlaying\": [\n    {\"id\": \"2\"},\n"
     "    {\"id\": \"3\", \"colour\": \"red\"}\n  ]\n}\n",
     nullptr, "FILE:5: unknown field \"colour\" in friendsPlaying[1]"},
    {"UnknownAnswer", "{\n  \"player\": {\"id\": \"1\"},\n  \"answers\": {\"facebookLogin\": {\"answer\": \"maybe\"}}\n}\n",
     nullptr, "FILE:3: field \"answer\" is \"maybe\", not success, cancel, error or never"},
    // Ids name files of the writable folder and photos are read from the profile's folder: neither may
    // lead elsewhere on the machine.
    {"IdWithAPath", "{\n  \"player\": {\"id\": \"../../x\"}\n}\n", nullptr,
     "FILE:2: player.id holds other than letters, digits and '_'"},
    {"PhotoOutsideItsFolder",
     "{\n  \"player\": {\"id\": \"1\"},\n  \"friendsNotPlaying\": [\n    {\"id\": \"2\", \"photo\": \"../../secret.png\"}\n  ]\n}\n",
     nullptr, "FILE:4: friendsNotPlaying[0].photo is not a path inside the profile's folder"},
    {"AbsolutePhoto", "{\n  \"player\": {\"id\": \"1\", \"photo\": \"/etc/hostname\"}\n}\n", nullptr,
     "FILE:2: player.photo is not a path inside the profile's folder"},
    // The player's record on the phone: an object of known fields, the experience a whole number from 0.
    {"RecordNotAnObject", "{\n  \"player\": {\"id\": \"1\",\n    \"record\": 498}\n}\n", nullptr,
     "FILE:3: field \"record\" is not an object"},
    {"RecordWithAnUnknownField", "{\n  \"player\": {\"id\": \"1\",\n    \"record\": {\"coins\": 10}}\n}\n", nullptr,
     "FILE:3: unknown field \"coins\" in player.record"},
    {"NegativeExperience", "{\n  \"player\": {\"id\": \"1\",\n    \"record\": {\"experience\": -1}}\n}\n",
     nullptr, "FILE:3: field \"experience\" is not a number from 0 to 1e+09"},
    {"FractionalExperience", "{\n  \"player\": {\"id\": \"1\",\n    \"record\": {\"experience\": 2.5}}\n}\n",
     nullptr, "FILE:3: field \"experience\" is not a whole number"},
    {"RecordOfAFriend",
     "{\n  \"player\": {\"id\": \"1\"},\n  \"friendsPlaying\": [\n    {\"id\": \"2\", \"record\": {}}\n  ]\n}\n",
     nullptr, "FILE:4: unknown field \"record\" in friendsPlaying[0]"},
    {"ServerCannotStart", nullptr, "/nonexistent/fake_game_server",
     "the fake game server /nonexistent/fake_game_server cannot start"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, HostSocialBadStart, testing::ValuesIn(kBadStarts),
                         [](const testing::TestParamInfo<stBadStart>& info) { return info.param.name; });

// The profile's record describes a phone without one: a record of the player already in the writable
// folder is never replaced.
TEST(HostSocialSession, ARecordAlreadyInTheFolderIsKeptAndTheSessionRefused)
{
    const TemporaryFolder folder;
    const std::filesystem::path save = folder.path() / "save";
    std::filesystem::create_directories(save);
    std::ofstream(save / "100001.u2") << "kept";
    const HostResult run = host_test::RunHost(host_test::ScriptsOwnSession(kDay, save));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("quorvix: the writable folder already holds 100001.u2, which player.record of the "
                           "profile would replace"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(save / "100001.u2"), "kept");
    EXPECT_FALSE(std::filesystem::exists(save / "user"));
}

}  // namespace

#endif  // QVX_HOST_BINARY
