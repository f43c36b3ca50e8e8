#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"
#include "Framework/CConfigManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/SpriteTable.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/HostRun.h"

#ifdef QVX_HOST_BINARY

// A Korean guest's first day, played by the headless host from the scripts in sessions/: the logo, the
// consent page, the guest start and the daily popup, a Blitz game with one chain and item 1 bought for
// it, then a Bomb game left alone until its bomb explodes, each through its end screens back to the menu.
// The prints of the session are held to the screens' rules and the files the game leaves are read back
// with the game's own managers. Every expected value is worked out here from the rules:
//
// Coins: a new guest has 500; the daily popup's OK adds 50 (550); item 1 costs 40 when equipped (510),
// and the start takes it into the game: a bought item leaves no stock, and the played items read "_1"
// until the Bomb start records its own items afresh, none ("none").
//
// Blitz: the chain is three blocks of one colour, no item block, at fever level 0: 200 x 3 for its
// length plus 200 x 3 removed minus 600 gives 600, times nothing (the block multiple is 1.0 at level 0).
// At level 1 the bonus rate is 1 percent: the week best is 600 + 600 x 0.01 = 606, which beats -1, so it
// is also the all-time best and a new best. Experience: the whole part of 600 x 0.005, 3 (level 2 needs
// 500). Coins: the whole part of 600 x 0.00012 + 1 (the best combo) x 0.2 = 0.272, none. The first box
// ever opened gives one item 3.
//
// Bomb: nothing is touched, so nothing is removed: score 0, best combo 0, no experience, no coins from
// the game. The week best 0 + 0 x 0.01 = 0 is greater than -1, so 0 becomes the Bomb week best and the
// all-time Bomb best, another new best; the week total the guest menu shows is 606 + 0. The box of a
// level-1 player holds 5 to 14 coins; the amount is read from the print and the files must agree.
//
// Two new bests count twice towards the review question, which comes only at the third.

namespace {

using host_test::HostOptions;
using host_test::HostResult;
using host_test::PrintedNode;
using host_test::TemporaryFolder;
using host_test::TreePrint;

// What the scripts' option lines hold: the test holds the prints to this day, this seed and this zone.
constexpr const char* kSeed = "7";
constexpr const char* kDay = "2027-03-01T10:00:00Z";
// Later on the same day.
constexpr const char* kSameDayLater = "2027-03-01T18:00:00Z";
constexpr double kSessionSeconds = 160;

std::filesystem::path Script(const std::string& name)
{
    return std::filesystem::path(QVX_SOURCE_DIR) / "sessions" / name;
}

// The script's own session, as `quorvix --script sessions/NAME --writable DIR` plays it, with the duration
// given on the command line when asked.
HostResult Play(const std::string& script, const std::filesystem::path& writable,
                const std::optional<double> seconds = std::nullopt,
                const std::vector<std::string>& extraArguments = {})
{
    HostOptions options = host_test::ScriptsOwnSession(Script(script), writable);
    options.durationSeconds = seconds;
    options.extraArguments = extraArguments;
    HostResult result = RunHost(options);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::printf("quorvix ran %s in %.2f s of wall time\n", script.c_str(), result.wallSeconds);
    return result;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The summary line: the output's last.
std::string LastLine(std::string out)
{
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    const std::size_t lineBreak = out.rfind('\n');
    return lineBreak == std::string::npos ? out : out.substr(lineBreak + 1);
}

std::string Text(const int id)
{
    CTextManager* const texts = CSingleton<CTextManager>::GetSingleton();
    if (!texts->m_bKorean) {
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        texts->m_bKorean = true;
        texts->LoadText();
    }
    return texts->GetText(id);
}

std::string FrameOfSprite(const int spriteId)
{
    for (const stSpriteRow& row : kSpriteRows) {
        if (row.nID == spriteId) {
            return row.szFrameName;
        }
    }
    return "";
}

std::string LabelText(const TreePrint& print, const std::vector<std::string>& path)
{
    const PrintedNode* const node = print.Find(path);
    return node != nullptr ? node->text : "(no node)";
}

bool Shown(const TreePrint& print, const std::vector<std::string>& path)
{
    const PrintedNode* const node = print.Find(path);
    return node != nullptr && node->Shown();
}

// The guest menu's first ranking row is the player's own: the week total, or text 25 without one.
const PrintedNode* OwnRowLabel(const TreePrint& print, const std::string& selector)
{
    return print.Find(
        {"CGuestMenuCBLayer", "Node#10", "Layer", "TableView", "Node", "TableViewCell#0", selector});
}

std::string OwnWeekTotal(const TreePrint& print)
{
    const PrintedNode* const total = OwnRowLabel(print, "BitmapFontLabel@130,25");
    if (total != nullptr && total->Shown()) {
        return total->text;
    }
    const PrintedNode* const none = OwnRowLabel(print, "SystemFontLabel@130,25");
    return none != nullptr && none->Shown() ? none->text : "(no total)";
}

// The top bar's coin label, as it reads once its count has ended.
std::string Coins(const TreePrint& print)
{
    return LabelText(print, {"CTopInfoCBLayer", "BitmapFontLabel@72,462"});
}

using Layers = std::vector<std::string>;

const Layers kGuestMenu = {"CMenuBackCBLayer", "CGuestMenuCBLayer", "CTopInfoCBLayer"};
const Layers kModeSelect = {"CMenuBackCBLayer", "CGameSelectCBLayer", "CTopInfoCBLayer"};
const Layers kItemSet = {"CMenuBackCBLayer", "CItemSetCBLayer", "CTopInfoCBLayer"};

Layers With(Layers layers, const std::string& overlay)
{
    layers.push_back(overlay);
    return layers;
}

// The scene's kind and the layers it shows, in child order.
void ExpectScreen(const TreePrint& print, const std::string& scene, const Layers& layers)
{
    ASSERT_NE(print.root(), nullptr);
    EXPECT_EQ(print.root()->kind, scene) << print.text();
    EXPECT_EQ(print.VisibleLayers(), layers) << print.text();
}

// Print times of the day's script; a variant that stops for something of its own stamps everything after
// that later by the same amount.
struct Timing
{
    double after = 1e9;
    double by = 0;

    std::string operator()(const double time) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", time > after ? time + by : time);
        return text;
    }
};

struct BlockCell
{
    int column;
    int row;
};

// The colour frame of the block in a cell of the Blitz board, empty when the cell holds no plain block.
// Cells stand at (27 + 44.5 column, 68 + 44.5 row) in the play layer.
std::string BlockFrame(const TreePrint& print, const BlockCell cell)
{
    const PrintedNode* const batch =
        print.Find({"CPlayBlitzCBLayer", "CPlayCBNode", "Node", "SpriteBatchNode"});
    if (batch == nullptr) {
        return "";
    }
    const float x = 27.0f + 44.5f * static_cast<float>(cell.column);
    const float y = 68.0f + 44.5f * static_cast<float>(cell.row);
    for (const std::unique_ptr<PrintedNode>& block : batch->children) {
        // An item block carries its item as a child picture.
        if (block->x == x && block->y == y && block->Shown() && block->children.empty()) {
            return block->frame;
        }
    }
    return "";
}

int BoxCoins(const TreePrint& print)
{
    const std::string label = LabelText(print, {"CGameOverBombCBLayer", "BitmapFontLabel@160,118"});
    return label.rfind("+ ", 0) == 0 ? std::atoi(label.c_str() + 2) : -1;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file the session left, by name, with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

// What the player's files hold after the Blitz game, and at the end of the day.
struct Saved
{
    int coins = 0;
    int checkBestCount = 0;  // new bests counted for the review question
    int bombWeekBest = -1;
    int bombBest = -1;
    std::string playItem;
    bool bombTutorialDone = false;
};

Saved AfterBlitz()
{
    // The start records item 1 as played; the first box gives an item, not coins.
    return {500 + 50 - 40, 1, -1, -1, "_1", false};
}

Saved EndOfDay(const int bombBoxCoins)
{
    // The Bomb start records its items afresh: none.
    return {500 + 50 - 40 + bombBoxCoins, 2, 0, 0, "none", true};
}

// The player's files read back as the game reads them at start-up.
void ExpectFiles(const std::filesystem::path& folder, const Saved& expected)
{
    engine::FileUtils::shared().setWritablePath(folder.string() + "/");
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_strSaveName.clear();
    user->m_bAgreePrivacy = false;
    user->LoadUserFile();
    EXPECT_EQ(user->m_strSaveName, CUserDataManager::GUEST_NAME);
    EXPECT_TRUE(user->m_bAgreePrivacy);

    user->LoadUserData();
    EXPECT_EQ(user->m_nCoin, expected.coins);
    EXPECT_EQ(user->m_nExp, 3);
    EXPECT_EQ(user->m_MyInfo.nLevel, 1);
    EXPECT_EQ(user->GetItemCount(1), 0) << "a bought item leaves no stock";
    EXPECT_EQ(user->GetItemCount(3), 1) << "the first box";
    EXPECT_EQ(user->m_strPlayItem, expected.playItem);
    EXPECT_EQ(user->m_MyInfo.nItemWeekBestScore, 606);
    EXPECT_EQ(user->m_MyInfo.nItemBestScore, 606);
    EXPECT_EQ(user->m_MyInfo.nBombWeekBestScore, expected.bombWeekBest);
    EXPECT_EQ(user->m_MyInfo.nBombBestScore, expected.bombBest);
    EXPECT_TRUE(user->m_bCheckFirstPlay);
    EXPECT_EQ(user->m_nCheckBestCount, expected.checkBestCount);
    EXPECT_EQ(user->m_nFacebookLogin, 0);
    EXPECT_EQ(user->m_nDailyCoinYear, 2027);
    EXPECT_EQ(user->m_nDailyCoinMonth, 3);
    EXPECT_EQ(user->m_nDailyCoinDay, 1);
    EXPECT_EQ(user->m_nPendingSpendCoin, 0);

    CTutorialManager* const tutorials = CSingleton<CTutorialManager>::GetSingleton();
    tutorials->Load();
    EXPECT_FALSE(tutorials->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT));
    EXPECT_TRUE(tutorials->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET));
    EXPECT_TRUE(tutorials->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM));
    EXPECT_EQ(tutorials->IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_BOMB),
              expected.bombTutorialDone);

    // Values no file of the session holds, so what Load leaves was read.
    CConfigManager* const config = CSingleton<CConfigManager>::GetSingleton();
    for (int index = CConfigManager::eCONFIG_INDEX_SOUND; index < CConfigManager::eCONFIG_INDEX_MAX;
         ++index) {
        config->SetValue(index, 7);
    }
    config->Load();
    EXPECT_EQ(config->GetValue(CConfigManager::eCONFIG_INDEX_SOUND), 1);
    EXPECT_EQ(config->GetValue(CConfigManager::eCONFIG_INDEX_BGM), 1);
    EXPECT_EQ(config->GetValue(CConfigManager::eCONFIG_INDEX_GAMECENTER), 0);
}

// What the prints of a whole day show, up to the Bomb box, whose coins are returned.
int ExpectPrintsOfTheDay(const std::string& out, const std::array<BlockCell, 3>& chain, const Timing& at = {})
{
    EXPECT_EQ(out.find("Assert error"), std::string::npos) << out;
    EXPECT_EQ(out.find("[message box]"), std::string::npos) << out;

    const TreePrint logo(out, at(2.9));
    ExpectScreen(logo, "CLogoScene", {"CLogoCBLayer"});
    EXPECT_TRUE(Shown(logo, {"CLogoCBLayer", "#10"})) << "the Korean-only node";

    const TreePrint consent(out, at(4));
    ExpectScreen(consent, "CLoginScene", {"CProtectionCBLayer"});
    EXPECT_FALSE(Shown(consent, {"CProtectionCBLayer", "#12"})) << "no mark yet";
    EXPECT_FALSE(Shown(consent, {"CProtectionCBLayer", "#13"})) << "no warning yet";
    const TreePrint unmarked(out, at(4.75));
    ExpectScreen(unmarked, "CLoginScene", {"CProtectionCBLayer"});
    EXPECT_TRUE(Shown(unmarked, {"CProtectionCBLayer", "#13"})) << "OK without the mark warns";
    const TreePrint marked(out, at(5.25));
    EXPECT_TRUE(Shown(marked, {"CProtectionCBLayer", "#12"}));
    const TreePrint login(out, at(5.75));
    ExpectScreen(login, "CLoginScene", {"CLoginCBLayer"});
    EXPECT_TRUE(Shown(login, {"CLoginCBLayer", "#11"})) << "the start button of a guest";

    const TreePrint daily(out, at(7.4));
    ExpectScreen(daily, "CMenuScene", With(kGuestMenu, "CPopupCBLayer"));
    EXPECT_NE(LabelText(daily, {"CPopupCBLayer", "#10", "#10"}).find("50"), std::string::npos);
    EXPECT_EQ(Coins(daily), "500");
    const TreePrint menu(out, at(8.5));
    ExpectScreen(menu, "CMenuScene", kGuestMenu);
    EXPECT_EQ(Coins(menu), "550");
    EXPECT_EQ(OwnWeekTotal(menu), Text(25)) << "no game this week";

    const TreePrint modes(out, at(9.2));
    ExpectScreen(modes, "CMenuScene", kModeSelect);
    EXPECT_EQ(LabelText(modes, {"CGameSelectCBLayer", "#10", "#12"}), Text(25)) << "no Blitz best yet";
    EXPECT_EQ(LabelText(modes, {"CGameSelectCBLayer", "#10", "#15"}), Text(25)) << "no Bomb best yet";

    const TreePrint tutorial11(out, at(9.9));
    ExpectScreen(tutorial11, "CMenuScene", With(kItemSet, "CTutorialCBLayer"));
    EXPECT_EQ(Coins(tutorial11), "550");
    const TreePrint itemSet(out, at(10.6));
    ExpectScreen(itemSet, "CMenuScene", kItemSet);
    const std::set<std::string> blitzTips = {Text(45), Text(46), Text(47), Text(96)};
    EXPECT_EQ(blitzTips.count(LabelText(itemSet, {"CItemSetCBLayer", "#16"})), 1U);
    for (const int slot : {10, 11, 12}) {
        EXPECT_FALSE(Shown(itemSet, {"CItemSetCBLayer", "Sprite#" + std::to_string(slot)})) << slot;
    }
    const TreePrint equipped(out, at(11.6));
    ExpectScreen(equipped, "CMenuScene", kItemSet);
    EXPECT_EQ(Coins(equipped), "510");
    const PrintedNode* const slot1 = equipped.Find({"CItemSetCBLayer", "Sprite#10"});
    if (slot1 == nullptr) {
        ADD_FAILURE() << equipped.text();
        return -1;
    }
    EXPECT_TRUE(slot1->Shown());
    EXPECT_EQ(slot1->frame, FrameOfSprite(44)) << "item 1's icon";
    EXPECT_FALSE(Shown(equipped, {"CItemSetCBLayer", "Sprite#11"}));
    EXPECT_EQ(LabelText(equipped, {"CItemSetCBLayer", "#16"}), Text(50)) << "item 1's description";

    const TreePrint tutorial12(out, at(13));
    ExpectScreen(tutorial12, "CPlayBlitzScene", {"CPlayBlitzCBLayer", "CTutorialCBLayer"});
    const TreePrint challenge(out, at(14.25));
    ExpectScreen(challenge, "CPlayBlitzScene", {"CPlayBlitzCBLayer"});
    EXPECT_TRUE(Shown(challenge, {"CPlayBlitzCBLayer", "CChallengeCBNode", "#1", "ControlButton#6"}))
        << "the guest's own challenge is active";

    // The chain the script drags is one colour on the board it was read from.
    const TreePrint board(out, at(17.0));
    const std::string colour = BlockFrame(board, chain[0]);
    EXPECT_EQ(colour.rfind("Block01_0", 0), 0U) << board.text();
    for (const BlockCell& cell : chain) {
        EXPECT_EQ(BlockFrame(board, cell), colour) << cell.column << "," << cell.row;
    }
    const TreePrint scored(out, at(18.5));
    EXPECT_EQ(LabelText(scored, {"CPlayBlitzCBLayer", "BitmapFontLabel@160,440"}), "600");

    const TreePrint blitzOver(out, at(78.5));
    ExpectScreen(blitzOver, "CPlayBlitzScene", {"CGameOverBlitzCBLayer", "CTopInfoCBLayer"});
    EXPECT_EQ(LabelText(blitzOver, {"CGameOverBlitzCBLayer", "BitmapFontLabel@160,380"}), "606");
    EXPECT_EQ(LabelText(blitzOver, {"CGameOverBlitzCBLayer", "BitmapFontLabel@230,320"}), "6 (1%)");
    EXPECT_EQ(LabelText(blitzOver, {"CGameOverBlitzCBLayer", "BitmapFontLabel@230,290"}), "1");
    EXPECT_EQ(LabelText(blitzOver, {"CGameOverBlitzCBLayer", "BitmapFontLabel@240,255"}), "0");
    EXPECT_TRUE(Shown(blitzOver, {"CGameOverBlitzCBLayer", "Node#11"})) << "a new best";
    EXPECT_FALSE(Shown(blitzOver, {"CGameOverBlitzCBLayer", "Node#10"}));
    const TreePrint firstBox(out, at(81.5));
    const PrintedNode* const reward =
        firstBox.Find({"CGameOverBlitzCBLayer", "Node#13", "Node#10", "Sprite"});
    if (reward == nullptr) {
        ADD_FAILURE() << firstBox.text();
        return -1;
    }
    EXPECT_TRUE(reward->Shown());
    EXPECT_EQ(reward->frame, FrameOfSprite(46)) << "item 3";
    EXPECT_TRUE(Shown(firstBox, {"CGameOverBlitzCBLayer", "ControlButton#20"})) << "the way on";
    EXPECT_EQ(Coins(firstBox), "510");

    const TreePrint back(out, at(83));
    ExpectScreen(back, "CMenuScene", kGuestMenu);
    EXPECT_EQ(Coins(back), "510");
    EXPECT_EQ(OwnWeekTotal(back), "606") << "the Blitz week best and no Bomb one";
    const TreePrint bombSet(out, at(84.3));
    ExpectScreen(bombSet, "CMenuScene", kItemSet);
    const std::set<std::string> bombTips = {Text(45), Text(46)};
    EXPECT_EQ(bombTips.count(LabelText(bombSet, {"CItemSetCBLayer", "#16"})), 1U);
    // Item 3, first of the Bomb list, is owned now: the card shows its count.
    const PrintedNode* const card =
        bombSet.Find({"CItemSetCBLayer", "Layer", "TableView", "Node", "TableViewCell#3"});
    if (card == nullptr) {
        ADD_FAILURE() << bombSet.text();
        return -1;
    }
    EXPECT_TRUE(card->Child("Sprite@35,15") != nullptr && card->Child("Sprite@35,15")->Shown());
    EXPECT_EQ(card->ChildrenOfKind("BitmapFontLabel").at(0)->text, "1");

    const TreePrint tutorial13(out, at(85.75));
    ExpectScreen(tutorial13, "CPlayBombScene", {"CPlayBombCBLayer", "CTutorialCBLayer"});
    const TreePrint bombPlay(out, at(90));
    ExpectScreen(bombPlay, "CPlayBombScene", {"CPlayBombCBLayer"});

    const TreePrint bombOver(out, at(155.25));
    ExpectScreen(bombOver, "CPlayBombScene", {"CGameOverBombCBLayer", "CTopInfoCBLayer"});
    EXPECT_EQ(LabelText(bombOver, {"CGameOverBombCBLayer", "BitmapFontLabel@160,380"}), "0");
    EXPECT_EQ(LabelText(bombOver, {"CGameOverBombCBLayer", "BitmapFontLabel@230,290"}), "0");
    EXPECT_EQ(LabelText(bombOver, {"CGameOverBombCBLayer", "BitmapFontLabel@240,255"}), "0");
    EXPECT_TRUE(Shown(bombOver, {"CGameOverBombCBLayer", "Node#11"})) << "0 beats a week best of -1";
    const TreePrint bombBox(out, at(158));
    const int boxCoins = BoxCoins(bombBox);
    EXPECT_GE(boxCoins, 5) << bombBox.text();
    EXPECT_LE(boxCoins, 14);
    EXPECT_EQ(Coins(bombBox), std::to_string(510 + boxCoins));

    const TreePrint end(out, at(160));
    ExpectScreen(end, "CMenuScene", kGuestMenu);
    EXPECT_EQ(Coins(end), std::to_string(510 + boxCoins)) << "no second daily popup";
    EXPECT_EQ(OwnWeekTotal(end), "606") << "606 + 0";
    return boxCoins;
}

// Column 0, rows 0 to 2 of the board printed at 17.0 s.
constexpr std::array<BlockCell, 3> kChain = {{{0, 0}, {0, 1}, {0, 2}}};

TEST(HostGuestSession, AGuestsFirstDayPlaysBothModesAndLeavesItsFiles)
{
    const TemporaryFolder folder;
    const HostResult day = Play("guest-blitz-bomb.txt", folder.path());
    const int boxCoins = ExpectPrintsOfTheDay(day.out, kChain);
    EXPECT_NE(day.out.find("running scene CMenuScene"), std::string::npos);
    ExpectFiles(folder.path(), EndOfDay(boxCoins));

    // The same day stopped on the menu after the Blitz game: the command line's duration wins.
    const TemporaryFolder blitzOnly;
    const HostResult blitz = Play("guest-blitz-bomb.txt", blitzOnly.path(), 83);
    EXPECT_EQ(Coins(TreePrint(blitz.out, "83.000")), "510");
    EXPECT_EQ(LastLine(blitz.out).rfind("session ended after 83.000 s of simulated time: 4980 frame(s)", 0),
              0U)
        << LastLine(blitz.out);
    EXPECT_TRUE(EndsWith(LastLine(blitz.out), " --duration 160 (the command line's --duration won)"))
        << LastLine(blitz.out);
    ExpectFiles(blitzOnly.path(), AfterBlitz());
}

// The script's option lines set the session the checks above were worked out for; the same options
// given on the command line play the same session, and the summary line says whose they were.
TEST(HostGuestSession, TheScriptsOptionLinesSetItsSessionAndTheCommandLineWins)
{
    const std::string dayOptions = std::string("--surface 640x960 --language ko --seed ") + kSeed +
                                   " --clock-start " + kDay + " --duration 160";
    const TemporaryFolder own;
    const HostResult day = Play("guest-blitz-bomb.txt", own.path());
    // 160 s of frames of 1/60 s.
    EXPECT_EQ(LastLine(day.out).rfind("session ended after 160.000 s of simulated time: 9600 frame(s)", 0),
              0U)
        << LastLine(day.out);
    EXPECT_TRUE(EndsWith(LastLine(day.out),
                         " showing CMenuBackCBLayer, CGuestMenuCBLayer, CTopInfoCBLayer; "
                         "script options " +
                             dayOptions))
        << LastLine(day.out);

    const TemporaryFolder given;
    HostOptions options = host_test::ScriptsOwnSession(Script("guest-blitz-bomb.txt"), given.path());
    options.surface = "640x960";
    options.language = "ko";
    options.seed = kSeed;
    options.clockStart = kDay;
    options.durationSeconds = kSessionSeconds;
    const HostResult explicitly = RunHost(options);
    EXPECT_EQ(explicitly.exitStatus, 0) << explicitly.err;
    const std::string summary = LastLine(explicitly.out);
    EXPECT_EQ(explicitly.out.substr(0, explicitly.out.size() - summary.size() - 1),
              day.out.substr(0, day.out.size() - LastLine(day.out).size() - 1));
    // In the order the command line gave them.
    EXPECT_TRUE(EndsWith(summary, dayOptions +
                                      " (the command line's --language, --surface, --seed, --clock-start, "
                                      "--duration won)"))
        << summary;
    EXPECT_EQ(Files(given.path()), Files(own.path()));
}

// The narration of the day: a line for each screen reached, with the coins of the top bar and the score
// of a play or end screen once they have settled, in the order of the day. It only adds lines.
TEST(HostGuestSession, TheNarrationTellsEachScreenReachedWithItsCoinsAndScore)
{
    const TemporaryFolder narrated;
    const TemporaryFolder plain;
    const HostResult day = Play("guest-blitz-bomb.txt", narrated.path(), std::nullopt, {"--narrate"});
    const HostResult quiet = Play("guest-blitz-bomb.txt", plain.path());
    const int boxCoins = BoxCoins(TreePrint(quiet.out, "158.000"));

    std::vector<std::string> said;
    std::vector<double> times;
    std::string rest;
    std::istringstream lines(day.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("[screen] ", 0) != 0) {
            rest += line + '\n';
            continue;
        }
        const std::size_t seconds = line.find(" s ");
        ASSERT_NE(seconds, std::string::npos) << line;
        times.push_back(std::strtod(line.c_str() + 9, nullptr));
        said.push_back(line.substr(seconds + 3));
    }
    EXPECT_EQ(rest, quiet.out);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));

    const std::string menu = "CMenuScene (CMenuBackCBLayer, ";
    const std::string top = ", CTopInfoCBLayer";
    const std::string endCoins = "; coins " + std::to_string(510 + boxCoins);
    const std::vector<std::string> expected = {
        "CLogoScene (CLogoCBLayer)",
        "CLoginScene (CProtectionCBLayer)",
        "CLoginScene (CLoginCBLayer)",
        // The daily popup over the menu, its 50 coins counted in once it closes.
        menu + "CGuestMenuCBLayer" + top + ", CPopupCBLayer); coins 500",
        menu + "CGuestMenuCBLayer" + top + "); coins 550",
        menu + "CGameSelectCBLayer" + top + "); coins 550",
        menu + "CItemSetCBLayer" + top + ", CTutorialCBLayer); coins 550",
        menu + "CItemSetCBLayer" + top + "); coins 550",
        // Item 1 equipped for 40.
        menu + "CItemSetCBLayer" + top + "); coins 510",
        // Start: the loading layer shows until the play scene comes.
        menu + "CItemSetCBLayer" + top + ", CLoadingCBLayer); coins 510",
        "CPlayBlitzScene (CPlayBlitzCBLayer, CTutorialCBLayer); score 0",
        "CPlayBlitzScene (CPlayBlitzCBLayer); score 0",
        "CPlayBlitzScene (CPlayBlitzCBLayer); score 600",
        "CPlayBlitzScene (CGameOverBlitzCBLayer" + top + "); score 606; coins 510",
        menu + "CGuestMenuCBLayer" + top + "); coins 510",
        menu + "CGameSelectCBLayer" + top + "); coins 510",
        menu + "CItemSetCBLayer" + top + "); coins 510",
        menu + "CItemSetCBLayer" + top + ", CLoadingCBLayer); coins 510",
        "CPlayBombScene (CPlayBombCBLayer, CTutorialCBLayer); score 0",
        "CPlayBombScene (CPlayBombCBLayer); score 0",
        "CPlayBombScene (CGameOverBombCBLayer" + top + "); score 0; coins 510",
        // The box opened.
        "CPlayBombScene (CGameOverBombCBLayer" + top + "); score 0" + endCoins,
        menu + "CGuestMenuCBLayer" + top + ")" + endCoins,
    };
    EXPECT_EQ(said, expected);
    // The chain is dragged from 17.0 s and scored once released, before the print at 18.5 s.
    const auto scored = std::find(said.begin(), said.end(), "CPlayBlitzScene (CPlayBlitzCBLayer); score 600");
    if (scored != said.end()) {
        const double at = times[static_cast<std::size_t>(scored - said.begin())];
        EXPECT_GT(at, 17.0);
        EXPECT_LT(at, 18.5);
    }
}

TEST(HostGuestSession, TheSameScriptAndSeedTwiceGiveTheSameOutputAndFiles)
{
    const TemporaryFolder first;
    const TemporaryFolder second;
    const HostResult one = Play("guest-blitz-bomb.txt", first.path());
    const HostResult two = Play("guest-blitz-bomb.txt", second.path());
    EXPECT_FALSE(one.out.empty());
    EXPECT_EQ(one.out, two.out);
    EXPECT_EQ(Files(first.path()), Files(second.path()));
}

// The next start on the same folder later that day: the log-in view without the consent page, the menu
// without a second daily popup, item set-up without its tutorial, and the coins the day ended with.
TEST(HostGuestSession, ASecondSessionThatDayGoesStraightToTheMenuWithTheSameCoins)
{
    const TemporaryFolder folder;
    const HostResult day = Play("guest-blitz-bomb.txt", folder.path());
    const int boxCoins = BoxCoins(TreePrint(day.out, "158.000"));
    const std::map<std::string, std::string> filesOfTheDay = Files(folder.path());

    const HostResult next = Play("guest-returns.txt", folder.path());
    EXPECT_TRUE(
        EndsWith(LastLine(next.out), std::string(" --clock-start ") + kSameDayLater + " --duration 8"))
        << LastLine(next.out);
    EXPECT_EQ(next.out.find("Assert error"), std::string::npos) << next.out;
    EXPECT_EQ(next.out.find("[message box]"), std::string::npos) << next.out;
    const std::string coins = std::to_string(510 + boxCoins);

    const TreePrint login(next.out, "4.000");
    ExpectScreen(login, "CLoginScene", {"CLoginCBLayer"});
    EXPECT_EQ(login.Find({"CProtectionCBLayer"}), nullptr) << "the consent page is never made";
    const TreePrint menu(next.out, "5.500");
    ExpectScreen(menu, "CMenuScene", kGuestMenu);
    EXPECT_EQ(Coins(menu), coins);
    const TreePrint itemSet(next.out, "6.750");
    ExpectScreen(itemSet, "CMenuScene", kItemSet);
    EXPECT_EQ(Coins(itemSet), coins);
    const TreePrint left(next.out, "8.000");
    ExpectScreen(left, "CMenuScene", kGuestMenu);
    EXPECT_EQ(Coins(left), coins);

    EXPECT_EQ(Files(folder.path()), filesOfTheDay);
    ExpectFiles(folder.path(), EndOfDay(boxCoins));
}

// Leaving for the background with item 1 bought in item set-up, then coming back: the screen takes the
// item off (refund) and puts it on again (paid again), once each. The script then goes on as the day's,
// one second later. The new tip drawn on the return moves the random numbers on by one, so the board and
// the Bomb box are not the day's: this script drags its own chain, read from its own board print, and
// its files hold the day's values with the coins of its own box.
TEST(HostGuestSession, ABackgroundReturnDuringItemSetUpEndsWithTheSameFiles)
{
    const TemporaryFolder folder;
    const Timing at{11.7, 1.0};
    const HostResult day = Play("guest-blitz-bomb-background.txt", folder.path());

    const TreePrint returned(day.out, "12.850");
    ExpectScreen(returned, "CMenuScene", kItemSet);
    EXPECT_EQ(Coins(returned), "510") << "refunded and paid once each";
    const PrintedNode* const slot1 = returned.Find({"CItemSetCBLayer", "Sprite#10"});
    ASSERT_NE(slot1, nullptr) << returned.text();
    EXPECT_TRUE(slot1->Shown());
    EXPECT_EQ(slot1->frame, FrameOfSprite(44)) << "item 1 on again";
    // Half a second in the pocket steps no frames.
    EXPECT_NE(day.out.find("--- scene tree at 161.000 s (frame 9630) ---"), std::string::npos);

    // Column 5, rows 2 to 4 of its own board.
    constexpr std::array<BlockCell, 3> kOwnChain = {{{5, 2}, {5, 3}, {5, 4}}};
    const int boxCoins = ExpectPrintsOfTheDay(day.out, kOwnChain, at);
    ExpectFiles(folder.path(), EndOfDay(boxCoins));
}

// Back on the guest menu asks whether to quit; Cancel closes the question and changes nothing else, so
// the day goes on one second later and ends with the same files, byte for byte.
TEST(HostGuestSession, BackOnTheGuestMenuThenCancelEndsWithTheSameFiles)
{
    const TemporaryFolder plain;
    const TemporaryFolder cancelled;
    const Timing at{8.8, 1.0};
    const HostResult day = Play("guest-blitz-bomb.txt", plain.path());
    const HostResult variant = Play("guest-blitz-bomb-quit-cancelled.txt", cancelled.path());

    const TreePrint question(variant.out, "9.150");
    ExpectScreen(question, "CMenuScene", With(kGuestMenu, "CPopupCBLayer"));
    EXPECT_EQ(LabelText(question, {"CPopupCBLayer", "#10", "#10"}), Text(90));
    EXPECT_TRUE(Shown(question, {"CPopupCBLayer", "#10", "#12"})) << "a question: OK and Cancel";
    const TreePrint stayed(variant.out, "9.650");
    ExpectScreen(stayed, "CMenuScene", kGuestMenu);
    EXPECT_EQ(variant.out.find("(the game ended)"), std::string::npos);

    const int boxCoins = ExpectPrintsOfTheDay(variant.out, kChain, at);
    EXPECT_EQ(boxCoins, BoxCoins(TreePrint(day.out, "158.000")));
    EXPECT_EQ(Files(cancelled.path()), Files(plain.path()));
}

// From the repository root the resource root may be given relative ("--resources Resources", as
// scripts/run does) or left to the host's default ("./Resources"): every picture loads as with an absolute
// root, so the board has its blocks and the chain its score, and the prints are the same.
TEST(HostGuestSession, ARelativeOrDefaultResourceRootPlaysTheSameDayAsAnAbsoluteOne)
{
    const TemporaryFolder absoluteFolder;
    const HostResult absolute = Play("guest-blitz-bomb.txt", absoluteFolder.path(), kSessionSeconds);
    struct Case
    {
        const char* name;
        const char* resources;  // empty: no --resources
    };
    for (const Case c : {Case{"relative", "Resources"}, Case{"default", ""}}) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        HostOptions options = host_test::ScriptsOwnSession(Script("guest-blitz-bomb.txt"), folder.path());
        options.durationSeconds = kSessionSeconds;
        options.resources = c.resources;
        options.workingDirectory = QVX_SOURCE_DIR;
        const HostResult day = RunHost(options);
        EXPECT_EQ(day.exitStatus, 0) << day.err;
        EXPECT_EQ(day.err.find("cannot read image"), std::string::npos) << day.err;
        ExpectPrintsOfTheDay(day.out, kChain);
        EXPECT_EQ(day.out, absolute.out);
        EXPECT_EQ(Files(folder.path()), Files(absoluteFolder.path()));
    }
}

// A copy of the resources without the play sheet's picture: the Blitz screen cannot make its board. The
// play node logs it at error level, and the session ends with status 3 and one line of the host naming
// the file, as for a missing text table.
TEST(HostGuestSession, AMissingPlaySheetPictureEndsTheSessionWithStatusThree)
{
    const TemporaryFolder resources;
    std::filesystem::copy(std::filesystem::path(QVX_SOURCE_DIR) / "Resources", resources.path(),
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path picture = resources.path() / "iphone" / "Play.png";
    ASSERT_TRUE(std::filesystem::remove(picture));

    const TemporaryFolder folder;
    HostOptions options;
    options.script = Script("guest-blitz-bomb.txt");
    options.writable = folder.path();
    options.seed = kSeed;
    options.clockStart = kDay;
    options.durationSeconds = 20;  // into the Blitz game
    options.resources = resources.path().string();
    const HostResult day = RunHost(options);
    EXPECT_EQ(day.exitStatus, 3) << day.err;

    // The sheet's picture is asked for by its name and looked for in the resource folder, then the root.
    const std::string named = "quorvix: the picture \"Play.png\" is missing or unreadable under " +
                              (resources.path() / "").lexically_normal().string() +
                              " (in iphone/ or the root)";
    const std::size_t line = day.err.find(named);
    EXPECT_NE(line, std::string::npos) << day.err;
    EXPECT_EQ(line, day.err.rfind("quorvix: ")) << "one line of the host, the last";
    EXPECT_NE(day.err.find("E/" + std::string(kGameLogTag) + ": play node: the board could not be made"),
              std::string::npos)
        << day.err;
    // The screens before the play screen were all there.
    EXPECT_EQ(day.out.find("[message box]"), std::string::npos) << day.out;
    ExpectScreen(TreePrint(day.out, "8.500"), "CMenuScene", kGuestMenu);
}

}  // namespace

#endif  // QVX_HOST_BINARY
