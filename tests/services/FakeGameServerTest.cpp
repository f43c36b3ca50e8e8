/*
 * Runs a fake game server as a separate process and checks it over HTTP, from the plain command
 * replies to the failure modes and the way the process ends. The fixture starts a fresh server
 * before each test, so player ids and the clock begin at the same values. Game commands are posted
 * straight under the base URL, while requests under `_control/` set modes, move the clock, add
 * players and read back the request log or player state. Within one test the server keeps its
 * state, so the order of requests decides the expected replies.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FakeGameServerProcess.h"
#include "Services/CServerParser.h"

namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The returned pointer owns the whole tree; items fetched from it are borrowed and die with it.
// Text that doesn't parse gives a null pointer.
Json ParseJson(const std::string& text)
{
    return Json(cJSON_Parse(text.c_str()), &cJSON_Delete);
}

// Absent and non-string items both come back as "<missing>", so a comparison fails with readable
// text instead of building a std::string from a null pointer.
std::string StringItem(const cJSON* object, const char* name)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
    return cJSON_IsString(item) ? item->valuestring : "<missing>";
}

class FakeGameServer : public ::testing::Test
{
protected:
    // A short week so the tournament numbers are easy to work out: the clock starts 100 s into week 0.
    void Start(std::vector<std::string> options = {})
    {
        std::vector<std::string> all{"--week-seconds", "1000", "--clock", "100"};
        // Extra options go after the defaults, so a test that passes some still runs with the
        // short week and the clock at 100.
        all.insert(all.end(), options.begin(), options.end());
        m_server = std::make_unique<FakeGameServerProcess>(all);
    }

    void SetUp() override { Start(); }

    // Checks nothing itself, so tests that expect a time-out or an error status call this rather
    // than Reply. The path is appended without a separator, so the base URL has to end in a slash.
    PlainHttpResult Command(const std::string& path, const std::string& body, const long timeoutMs = 10'000)
    {
        return plainPost(m_server->baseUrl() + path, body, timeoutMs);
    }
    // For requests that must succeed at HTTP level. Game errors such as "error&nonID" also arrive
    // with status 200, so they pass here and are left to the caller to compare.
    std::string Reply(const std::string& path, const std::string& body)
    {
        const PlainHttpResult result = Command(path, body);
        EXPECT_EQ(result.code, CURLE_OK) << path;
        EXPECT_EQ(result.status, 200) << path;
        return result.body;
    }
    // A refused control request fails the test here, since a mode that was not set would make the
    // later checks misleading.
    std::string Control(const std::string& what, const std::string& body)
    {
        const PlainHttpResult result = plainPost(m_server->baseUrl() + "_control/" + what, body);
        EXPECT_EQ(result.status, 200) << what << " " << body;
        return result.body;
    }
    // Each call fetches a new snapshot, so a log taken earlier doesn't show later requests.
    Json Log() { return ParseJson(plainGet(m_server->baseUrl() + "_control/log").body); }

    std::unique_ptr<FakeGameServerProcess> m_server;
};

// One request and the exact reply body it must get.
struct Step
{
    const char* path;  // a command, or "@" + a control endpoint
    const char* body;
    const char* reply;
};

// One game walked through every command; the replies are worked out from the protocol's reply syntax and
// the fake's rules (server ids from 1000001, unknown ids -2 for week bests, previous week kept at the
// week's end).
TEST_F(FakeGameServer, AnswersEveryCommandInTheReplySyntax)
{
    // The rows build on each other, so moving or inserting one changes later replies. Scores keep
    // the best value per field: posting 1200/-1 and then 800/40 leaves 1200 and 40. Level 250 is
    // stored as 99. Gifts are listed under the id that posted them until type=1 empties the list.
    // Advancing the clock by 950 gives 1050, which is week 1 with 2000 - 1050 = 950 s left;
    // current bests drop to -1 while levels stay. The week's end is reported with end_t=1 once per
    // player, by whichever of check_tournament or login_user comes first.
    const std::vector<Step> steps = {
        {"login_user", "id=fbA&first=1&ver=202",
         "id=1000001&left_tt=900&end_t=0&pre_bs=-1&gfc=0&bs=-1&bb=-1&nverK=100&nverE=100"},
        {"login_user", "id=1000001&first=0&ver=202",
         "id=1000001&left_tt=900&end_t=0&pre_bs=-1&gfc=0&bs=-1&bb=-1&nverK=100&nverE=100"},
        {"login_user", "id=0&first=0&ver=202", "error&nonID"},
        {"login_user", "id=fbA&first=0&ver=202", "error&nonID"},
        {"@player", "social=fbB&lv=7&bs=300&bb=50", "id=1000002"},
        {"get_fr_dbid", "fr=fbB&fr=fbZ&fr=fbA", "fr=1000002,0,1000001,"},
        {"get_fr_dbid", "", "fr="},
        {"get_fr_bestscore", "fr=1000002&fr=999&fr=1000001", "fr=300,-2,-1,&lv=7,1,1,"},
        {"get_fr_Bombbestscore", "fr=1000002&fr=1000002", "fr=50,50,&lv=7,7,"},
        {"post_bestscore", "id=1000001&bs=1200&bb=-1", "result=ok"},
        {"post_bestscore", "id=1000001&bs=800&bb=40", "result=ok"},
        {"post_bestscore", "id=31337&bs=1&bb=1", "error&nonID"},
        {"post_lv", "id=1000001&lv=12", "result=ok"},
        {"get_fr_bestscore", "fr=1000001", "fr=1200,&lv=12,"},
        {"get_fr_Bombbestscore", "fr=1000001", "fr=40,&lv=12,"},
        {"post_lv", "id=1000002&lv=250", "result=ok"},
        {"get_fr_bestscore", "fr=1000002", "fr=300,&lv=99,"},
        {"check_tournament", "id=1000001", "pre_bs=-1&left_tt=900"},
        {"post_gift", "id=1000001&gift=1000002_11", "result=ok"},
        {"post_gift", "id=1000001&gift=1000002_10", "result=ok"},
        {"post_gift", "id=424242&gift=1000002_10", "error&nonID"},
        {"login_user", "id=1000001&first=0&ver=202",
         "id=1000001&left_tt=900&end_t=0&pre_bs=-1&gfc=2&bs=1200&bb=40&nverK=100&nverE=100"},
        {"get_gift", "type=0&id=1000001", "gift=1000002_11,1000002_10,"},
        {"get_gift", "type=1&id=1000001", "result=ok"},
        {"get_gift", "type=0&id=1000001", "gift="},
        {"@clock", "advance=950", "clock=1050&week=1&left_tt=950"},
        {"get_fr_pre_bestscore", "fr=1000001&fr=1000002&fr=5", "fr=1200,300,-1,"},
        {"get_fr_pre_Bombbestscore", "fr=1000002&fr=1000001", "fr=50,40,"},
        {"get_fr_bestscore", "fr=1000001", "fr=-1,&lv=12,"},
        {"check_tournament", "id=1000001", "pre_bs=1200&left_tt=950&end_t=1"},
        {"check_tournament", "id=1000001", "pre_bs=1200&left_tt=950"},
        {"login_user", "id=1000002&first=0&ver=202",
         "id=1000002&left_tt=950&end_t=1&pre_bs=300&gfc=0&bs=-1&bb=-1&nverK=100&nverE=100"},
        {"@news", "nverK=101", "result=ok"},
        {"login_user", "id=fbB&first=1&ver=202",
         "id=1000002&left_tt=950&end_t=0&pre_bs=300&gfc=0&bs=-1&bb=-1&nverK=101&nverE=100"},
        {"game/v1/post_lv", "id=1000001&lv=3", "result=ok"},
        {"no_such_command", "id=1", "error&noCommand"},
    };
    for (const Step& step : steps) {
        const std::string path = step.path;
        // The "@" only marks the row and is cut off, so "@clock" is posted to `_control/clock`.
        const std::string reply =
            path[0] == '@' ? Control(path.substr(1), step.body) : Reply(path, step.body);
        // A mismatch doesn't stop the loop, so one wrong reply early on can bring further failures
        // in rows that depend on it; look at the first one.
        EXPECT_EQ(reply, step.reply) << path << " " << step.body;
    }
}

TEST_F(FakeGameServer, RecordsEveryCommandBodyVerbatimWithRepeatedPairsInOrder)
{
    // The values cover a plus sign, a percent escape, a second "=" and an empty value. Pairs split
    // at the first "=", so "fr=c=d" gives "c=d".
    Reply("get_fr_dbid", "fr=a+b&fr=%41&fr=c=d&fr=");
    Reply("login_user", "id=x y&first=1&ver=202");
    Control("mode", "mode=normal");  // control requests are not recorded
    // A GET on a command is refused with 405 but still logged, which makes it the third entry
    // below.
    ASSERT_EQ(plainGet(m_server->baseUrl() + "post_lv").status, 405);

    const Json log = Log();
    ASSERT_TRUE(cJSON_IsArray(log.get()));
    ASSERT_EQ(cJSON_GetArraySize(log.get()), 3);
    const cJSON* first = cJSON_GetArrayItem(log.get(), 0);
    EXPECT_EQ(StringItem(first, "command"), "get_fr_dbid");
    EXPECT_EQ(StringItem(first, "method"), "POST");
    EXPECT_EQ(StringItem(first, "body"), "fr=a+b&fr=%41&fr=c=d&fr=");
    const cJSON* pairs = cJSON_GetObjectItemCaseSensitive(first, "pairs");
    // Stops the test on a wrong count, because the loop reads valuestring from the items without a
    // null check.
    ASSERT_EQ(cJSON_GetArraySize(pairs), 4);
    const std::vector<std::string> values{"a+b", "%41", "c=d", ""};
    for (int i = 0; i < 4; ++i) {
        const cJSON* pair = cJSON_GetArrayItem(pairs, i);
        EXPECT_STREQ(cJSON_GetArrayItem(pair, 0)->valuestring, "fr");
        EXPECT_EQ(cJSON_GetArrayItem(pair, 1)->valuestring, values[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(StringItem(cJSON_GetArrayItem(log.get(), 1), "body"), "id=x y&first=1&ver=202");
    EXPECT_EQ(StringItem(cJSON_GetArrayItem(log.get(), 2), "method"), "GET");

    Control("clear", "");
    EXPECT_EQ(cJSON_GetArraySize(Log().get()), 0);
}

TEST_F(FakeGameServer, PlusAndPercentReachThePlayerRecordUndecoded)
{
    EXPECT_EQ(Reply("login_user", "id=fb+1%41&first=1&ver=202").substr(0, 11), "id=1000001&");
    // Only the same bytes that were used at login find the player. The decoded form "fb 1A" and
    // the re-encoded "fb%2B1A" are unknown and give 0.
    EXPECT_EQ(Reply("get_fr_dbid", "fr=fb+1%41&fr=fb 1A&fr=fb%2B1A"), "fr=1000001,0,0,");
}

struct ModeCase
{
    // Becomes the suffix of the test name, so it must be unique and hold only letters and digits.
    const char* name;
    // Body of the mode request. It has to begin with "mode=", as the test cuts the expected mode
    // name out of it by position.
    const char* control;
    long status;
    const char* reply;  // null: checked apart
};

class FakeGameServerMode : public FakeGameServer, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(FakeGameServerMode, AnswersInTheModeAndRecordsIt)
{
    const ModeCase& c = GetParam();
    Control("mode", c.control);
    // Command is used because the fail case answers with 500, which Reply would count as a
    // failure.
    const PlainHttpResult result = Command("login_user", "id=fbA&first=1&ver=202");
    EXPECT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.status, c.status);
    if (c.reply != nullptr) {
        EXPECT_EQ(result.body, c.reply);
    }
    const Json log = Log();
    ASSERT_EQ(cJSON_GetArraySize(log.get()), 1);
    const std::string control = c.control;
    // The log holds the bare mode name, so the five characters of "mode=" and anything from "&" on
    // are removed. For "mode=error&command=login_user" the "&" is at 10, and 10 - 5 = 5 characters
    // leave "error".
    EXPECT_EQ(StringItem(cJSON_GetArrayItem(log.get(), 0), "mode"),
              control.substr(
                  5, control.find('&') == std::string::npos ? std::string::npos : control.find('&') - 5));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FakeGameServerMode,
    ::testing::Values(ModeCase{"Error", "mode=error", 200, "error"},
                      ModeCase{"ErrorNonId", "mode=error_nonid", 200, "error&nonID"},
                      ModeCase{"Fail", "mode=fail", 500, ""},
                      ModeCase{"ScopedToTheCommand", "mode=error&command=login_user", 200, "error"},
                      ModeCase{"Garbage", "mode=garbage", 200, nullptr}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The garbage holds no "error", and being no pair syntax it is still an error reply for the game.
TEST_F(FakeGameServer, GarbageHoldsNoErrorAndIsAnErrorReplyAsNoPairSyntax)
{
    Control("mode", "mode=garbage");
    const std::string garbage = Reply("login_user", "id=fbA&first=1&ver=202");
    ASSERT_FALSE(garbage.empty());
    EXPECT_EQ(garbage.find("error"), std::string::npos);
    CServerParser parser;
    parser.ParsingData(garbage);
    EXPECT_TRUE(parser.IsErrorReply());
    ASSERT_EQ(parser.GetReplyPairs().size(), 1u);
    // With no pair to split, the parser keeps the whole text as a single key, so looking up the id
    // finds nothing.
    EXPECT_EQ(parser.GetReplyPairs().begin()->first, garbage);
    EXPECT_EQ(parser.GetData(eSERVER_KEY_ID), nullptr);
}

TEST_F(FakeGameServer, ModeForOneCommandLeavesTheOthersNormal)
{
    Control("mode", "mode=error&command=post_lv");
    // Id 1 is unknown and would normally get "error&nonID", so the bare "error" shows that the
    // mode answered.
    EXPECT_EQ(Reply("post_lv", "id=1&lv=2"), "error");
    EXPECT_EQ(Reply("login_user", "id=fbA&first=1&ver=202").substr(0, 3), "id=");
    Control("mode", "mode=normal&command=post_lv");
    EXPECT_EQ(Reply("post_lv", "id=1000001&lv=2"), "result=ok");
}

TEST_F(FakeGameServer, CountedModeReturnsToNormalAfterItsRequests)
{
    // The count is shared by all commands when none is named: check_tournament uses the first and
    // login_user the second.
    Control("mode", "mode=error_nonid&count=2");
    EXPECT_EQ(Reply("check_tournament", "id=1"), "error&nonID");
    EXPECT_EQ(Reply("login_user", "id=fbA&first=1&ver=202"), "error&nonID");
    EXPECT_EQ(Reply("login_user", "id=fbA&first=1&ver=202").substr(0, 11), "id=1000001&");
}

TEST_F(FakeGameServer, NormalModeWithoutCommandClearsEveryRule)
{
    Control("mode", "mode=error");
    Control("mode", "mode=fail&command=post_lv");
    Control("mode", "mode=normal");
    // "error&nonID" is the normal reply for an unknown id, so it shows that both the general error
    // rule and the post_lv fail rule are gone.
    EXPECT_EQ(Reply("post_lv", "id=5&lv=2"), "error&nonID");
    EXPECT_EQ(Reply("get_fr_dbid", "fr=q"), "fr=0,");
}

TEST_F(FakeGameServer, NeverModeLetsTheClientTimeOutAndStillRecordsTheRequest)
{
    Control("mode", "mode=never&command=login_user");
    const PlainHttpResult result = Command("login_user", "id=fbA&first=1&ver=202", 300);
    EXPECT_EQ(result.code, CURLE_OPERATION_TIMEDOUT);
    // Counted before the next Reply, which would add an entry of its own.
    EXPECT_EQ(cJSON_GetArraySize(Log().get()), 1);
    // Other commands and the control endpoints keep answering meanwhile.
    EXPECT_EQ(Reply("get_fr_dbid", "fr=q"), "fr=0,");
    Control("mode", "mode=normal");
    EXPECT_EQ(Reply("login_user", "id=fbA&first=1&ver=202").substr(0, 11), "id=1000001&");
}

TEST_F(FakeGameServer, SlowModeAnswersNormallyAfterTheDelay)
{
    Control("mode", "mode=slow&delay_ms=300");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Reply("get_fr_dbid", "fr=q"), "fr=0,");
    // Only a lower bound is checked, so a busy machine can't fail the test by being slower.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // A client that gives up earlier sees a time-out.
    EXPECT_EQ(Command("get_fr_dbid", "fr=q", 100).code, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(FakeGameServer, ModeCanBeGivenOnTheCommandLine)
{
    // Destroys the first server before the second is created; the assignment in Start alone would
    // build the new one while the old still existed.
    m_server.reset();
    Start({"--mode", "error"});
    EXPECT_EQ(Reply("login_user", "id=fbA&first=1&ver=202"), "error");
}

TEST_F(FakeGameServer, UnknownModeIsRefused)
{
    // Posted directly because Control expects status 200.
    EXPECT_EQ(plainPost(m_server->baseUrl() + "_control/mode", "mode=sometimes").status, 400);
}

TEST_F(FakeGameServer, ListensOnLoopbackOnlyAndStopsOnTerm)
{
    EXPECT_EQ(m_server->firstLine(), "fake_game_server listening on " + m_server->baseUrl());
    const int status = m_server->stop();
    // The exit code means something only if the process ended by itself rather than by a signal,
    // so this is checked first.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FakeGameServer, QuitEndpointStopsTheServerAndReleasesHeldRequests)
{
    Control("mode", "mode=never");
    // Leaves a request without an answer, so the quit below has to work while one is pending.
    EXPECT_EQ(Command("post_lv", "id=1&lv=1", 200).code, CURLE_OPERATION_TIMEDOUT);
    Control("quit", "");
    const int status = m_server->waitForExit();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FakeGameServer, PlayerStateIsReadableForChecks)
{
    Reply("login_user", "id=fbA&first=1&ver=202");
    Reply("post_lv", "id=1000001&lv=8");
    Reply("post_gift", "id=1000001&gift=7_12");
    const Json state = ParseJson(plainGet(m_server->baseUrl() + "_control/state").body);
    const cJSON* players = cJSON_GetObjectItemCaseSensitive(state.get(), "players");
    // The gift names receiver 7, who never logged in; posting it adds no player, and it is kept
    // with the sender.
    ASSERT_EQ(cJSON_GetArraySize(players), 1);
    const cJSON* player = cJSON_GetArrayItem(players, 0);
    EXPECT_EQ(StringItem(player, "social"), "fbA");
    EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(player, "lv")->valueint, 8);
    EXPECT_STREQ(cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(player, "gifts"), 0)->valuestring,
                 "7_12");
}

}  // namespace
