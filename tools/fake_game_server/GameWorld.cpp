/*
 * Keeps the fake server's players, scores, gifts and week clock in memory and answers the game's
 * commands from them. answer() picks the handler by command name; each handler finds its players,
 * changes or reads them and builds the reply text. Scores belong to the current or the previous
 * week, with -1 for none, and move over when advanceClock crosses a week's end. Each player also
 * remembers the last week it was told about, so that an ended week is announced once. There is no
 * lock in here: the caller must let one thread in at a time, as FakeGameServer does with its
 * mutex.
 */
#include "GameWorld.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace fakeserver {

namespace {

constexpr const char* kOk = "result=ok";
constexpr const char* kNonId = "error&nonID";
constexpr const char* kBadRequest = "error&badRequest";

// Holds a value at the limits of int instead of letting it wrap: 3000000000 becomes 2147483647.
int toInt(const long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A comma list as the game reads it: every item followed by ",".
template <typename Item>
std::string commaList(const std::vector<Item>& items)
{
    // The scores 5 and -2 give "5,-2,", and an empty list gives empty text. The choice between the
    // branches must be made at compile time, since std::to_string does not take a string.
    std::string text;
    for (const Item& item : items) {
        if constexpr (std::is_same_v<Item, std::string>) {
            text += item;
        } else {
            text += std::to_string(item);
        }
        text += ',';
    }
    return text;
}

}  // namespace

// The week length is kept at 1 or more and the clock at 0 or more. advanceClock relies on the
// second for its overflow test.
GameWorld::GameWorld(const Settings& settings)
    : m_weekSeconds(std::max<std::int64_t>(1, settings.weekSeconds)),
      m_clockSeconds(std::max<std::int64_t>(0, settings.clockSeconds)),
      m_newsVersionKorean(settings.newsVersionKorean),
      m_newsVersionOther(settings.newsVersionOther),
      m_nextServerId(settings.firstServerId)
{
}

// Names are compared exactly, capitals included. The score queries come in pairs that share a
// handler, where the flag chooses bomb (true) or blitz (false) scores.
std::string GameWorld::answer(const std::string& command, const std::vector<WirePair>& pairs)
{
    if (command == "login_user") {
        return login(pairs);
    }
    if (command == "get_fr_dbid") {
        return friendServerIds(pairs);
    }
    if (command == "get_fr_bestscore") {
        return friendWeekBests(pairs, false);
    }
    if (command == "get_fr_Bombbestscore") {
        return friendWeekBests(pairs, true);
    }
    if (command == "get_fr_pre_bestscore") {
        return friendPreviousWeek(pairs, false);
    }
    if (command == "get_fr_pre_Bombbestscore") {
        return friendPreviousWeek(pairs, true);
    }
    if (command == "post_bestscore") {
        return postBestScore(pairs);
    }
    if (command == "check_tournament") {
        return checkTournament(pairs);
    }
    if (command == "post_gift") {
        return postGift(pairs);
    }
    if (command == "get_gift") {
        return getGift(pairs);
    }
    if (command == "post_lv") {
        return postLevel(pairs);
    }
    return "error&noCommand";
}

// ---- Players -------------------------------------------------------------------------------------------

GameWorld::Player* GameWorld::findByServerId(const std::string& serverId)
{
    const auto found = m_players.find(serverId);
    return found == m_players.end() ? nullptr : &found->second;
}

GameWorld::Player* GameWorld::findBySocialId(const std::string& socialId)
{
    // Players created by server id alone have an empty social id, so without this test an empty
    // search would find one of them.
    if (socialId.empty()) {
        return nullptr;
    }
    for (auto& [id, player] : m_players) {
        // Nothing keeps social ids unique, as seedPlayer can give two players the same one; the
        // first in the container's order is then returned.
        if (player.socialId == socialId) {
            return &player;
        }
    }
    return nullptr;
}

GameWorld::Player& GameWorld::createPlayer(const std::string& socialId, const std::string& serverId)
{
    std::string id = serverId;
    // An empty or taken id is replaced from the counter, which skips numbers already in use: if
    // the counter is at 100 and "100" exists, the player becomes "101". An existing player is
    // therefore not overwritten.
    while (id.empty() || m_players.count(id) != 0) {
        id = std::to_string(m_nextServerId++);
    }
    Player& player = m_players[id];
    player.serverId = id;
    player.socialId = socialId;
    // A new player starts in the current week, so its first login does not report an ended one.
    player.seenWeek = week();
    return player;
}

// Answers and resets in one step: with seenWeek 3 in week 5 the first call gives true and the next
// false, so several missed weeks are reported as one. login and checkTournament share this mark,
// and whichever comes first uses it up.
bool GameWorld::takeEnded(Player& player)
{
    const bool ended = player.seenWeek < week();
    player.seenWeek = week();
    return ended;
}

std::string GameWorld::seedPlayer(const std::vector<WirePair>& pairs)
{
    const std::string* serverId = firstValue(pairs, "id");
    const std::string* socialId = firstValue(pairs, "social");
    // After this test a null serverId implies a socialId that is neither null nor empty, which the
    // lookup below needs before it dereferences it.
    if ((serverId == nullptr || serverId->empty()) && (socialId == nullptr || socialId->empty())) {
        return std::string();
    }
    // When an id is sent, it decides which player is meant, and the social id is then just a value
    // to store.
    Player* player = serverId != nullptr ? findByServerId(*serverId) : findBySocialId(*socialId);
    if (player == nullptr) {
        player = &createPlayer(socialId != nullptr ? *socialId : std::string(),
                               serverId != nullptr ? *serverId : std::string());
    } else if (socialId != nullptr) {
        player->socialId = *socialId;
    }
    // Each missing key falls back to the player's present value, so a request can change one field
    // and leave the rest. Levels are held to 1 to 99.
    player->level = std::clamp(toInt(readNumber(firstValue(pairs, "lv"), player->level)), 1, 99);
    // Scores are set outright here and may go down, unlike in postBestScore, which keeps the
    // higher one.
    player->weekBlitz = toInt(readNumber(firstValue(pairs, "bs"), player->weekBlitz));
    player->weekBomb = toInt(readNumber(firstValue(pairs, "bb"), player->weekBomb));
    player->previousBlitz = toInt(readNumber(firstValue(pairs, "pre_bs"), player->previousBlitz));
    player->previousBomb = toInt(readNumber(firstValue(pairs, "pre_bb"), player->previousBomb));
    return player->serverId;
}

// ---- Clock ---------------------------------------------------------------------------------------------

void GameWorld::advanceClock(const std::int64_t seconds)
{
    // The clock moves forward or not at all, so the number of weeks passed below is not negative.
    if (seconds <= 0) {
        return;
    }
    const std::int64_t before = week();
    // The test subtracts instead of adding, because the sum itself could overflow; a jump too
    // large stops at the highest value.
    m_clockSeconds = seconds > INT64_MAX - m_clockSeconds ? INT64_MAX : m_clockSeconds + seconds;
    const std::int64_t passed = week() - before;
    // Within the same week the scores stay as they are.
    if (passed == 0) {
        return;
    }
    // With a week's blitz score of 500, a step of one week leaves 500 as the previous score and -1
    // as the current one; a jump of two weeks leaves -1 in both. seenWeek is not touched, so each
    // player still learns of the end at its next login or tournament check.
    for (auto& [id, player] : m_players) {
        // Only the week that just ended has final scores; any week between had no games.
        player.previousBlitz = passed == 1 ? player.weekBlitz : -1;
        player.previousBomb = passed == 1 ? player.weekBomb : -1;
        player.weekBlitz = -1;
        player.weekBomb = -1;
    }
}

void GameWorld::setNewsVersions(const int korean, const int other)
{
    m_newsVersionKorean = korean;
    m_newsVersionOther = other;
}

// ---- Commands ------------------------------------------------------------------------------------------

std::string GameWorld::login(const std::vector<WirePair>& pairs)
{
    const std::string* id = firstValue(pairs, "id");
    // An empty id is turned away here, before it could create a player that no social id search
    // would find.
    if (id == nullptr || id->empty()) {
        return kBadRequest;
    }
    // With first=1 the id is a social id, and an unknown one gets a new player. Otherwise it is a
    // server id, and an unknown one is an error.
    const bool bySocialId = readNumber(firstValue(pairs, "first"), 0) == 1;
    Player* player = bySocialId ? findBySocialId(*id) : findByServerId(*id);
    if (player == nullptr) {
        if (!bySocialId) {
            return kNonId;
        }
        player = &createPlayer(*id, std::string());
    }
    // Called once and kept, since a second call would answer false.
    const bool ended = takeEnded(*player);
    // end_t is sent in both cases here, as 1 or 0, while checkTournament leaves it out when no
    // week has ended.
    return "id=" + player->serverId + "&left_tt=" + std::to_string(leftSeconds()) +
           "&end_t=" + (ended ? "1" : "0") + "&pre_bs=" + std::to_string(player->previousBlitz) +
           "&gfc=" + std::to_string(player->gifts.size()) + "&bs=" + std::to_string(player->weekBlitz) +
           "&bb=" + std::to_string(player->weekBomb) + "&nverK=" + std::to_string(m_newsVersionKorean) +
           "&nverE=" + std::to_string(m_newsVersionOther);
}

std::string GameWorld::friendServerIds(const std::vector<WirePair>& pairs)
{
    std::vector<std::string> ids;
    for (const std::string& socialId : allValues(pairs, "fr")) {
        const Player* player = findBySocialId(socialId);
        // An unknown friend still gets an item, so the reply keeps the order and length of the
        // request: for a known friend with id 17 and an unknown one it is "fr=17,0,".
        ids.push_back(player != nullptr ? player->serverId : "0");
    }
    return "fr=" + commaList(ids);
}

std::string GameWorld::friendWeekBests(const std::vector<WirePair>& pairs, const bool bomb)
{
    // Both lists grow together, one item for each friend asked about, so that equal positions mean
    // the same friend. A friend with 300 points at level 12 followed by an unknown id gives
    // "fr=300,-2,&lv=12,1,".
    std::vector<int> scores;
    std::vector<int> levels;
    for (const std::string& serverId : allValues(pairs, "fr")) {
        const Player* player = findByServerId(serverId);
        if (player == nullptr) {
            scores.push_back(-2);  // the game's sign for an id the server does not know
            levels.push_back(1);
        } else {
            scores.push_back(bomb ? player->weekBomb : player->weekBlitz);
            levels.push_back(player->level);
        }
    }
    return "fr=" + commaList(scores) + "&lv=" + commaList(levels);
}

std::string GameWorld::friendPreviousWeek(const std::vector<WirePair>& pairs, const bool bomb)
{
    std::vector<int> scores;
    for (const std::string& serverId : allValues(pairs, "fr")) {
        const Player* player = findByServerId(serverId);
        // An unknown id gets -1, the same as a player without a score that week; the current-week
        // reply tells the two apart with -2.
        scores.push_back(player == nullptr ? -1 : (bomb ? player->previousBomb : player->previousBlitz));
    }
    return "fr=" + commaList(scores);
}

std::string GameWorld::postBestScore(const std::vector<WirePair>& pairs)
{
    const std::string* id = firstValue(pairs, "id");
    Player* player = id != nullptr ? findByServerId(*id) : nullptr;
    if (player == nullptr) {
        return kNonId;
    }
    // The server keeps the best of the week, whatever order the posts arrive in.
    player->weekBlitz = std::max(player->weekBlitz, toInt(readNumber(firstValue(pairs, "bs"), -1)));
    // A missing key reads as -1, which cannot lower a real score, so a post may carry just one of
    // the two.
    player->weekBomb = std::max(player->weekBomb, toInt(readNumber(firstValue(pairs, "bb"), -1)));
    return kOk;
}

std::string GameWorld::checkTournament(const std::vector<WirePair>& pairs)
{
    const std::string* id = firstValue(pairs, "id");
    Player* player = id != nullptr ? findByServerId(*id) : nullptr;
    if (player == nullptr) {
        return kNonId;
    }
    // Clears the mark even if the game ignores the reply, so a repeated check no longer carries
    // end_t.
    const bool ended = takeEnded(*player);
    // The presence of end_t alone means the tournament has ended.
    return "pre_bs=" + std::to_string(player->previousBlitz) + "&left_tt=" + std::to_string(leftSeconds()) +
           (ended ? "&end_t=1" : "");
}

std::string GameWorld::postGift(const std::vector<WirePair>& pairs)
{
    const std::string* id = firstValue(pairs, "id");
    const std::string* gift = firstValue(pairs, "gift");
    // The id names the receiver, and it is checked first: an unknown receiver gives the nonID
    // error even when the gift is bad too.
    Player* receiver = id != nullptr ? findByServerId(*id) : nullptr;
    if (receiver == nullptr) {
        return kNonId;
    }
    if (gift == nullptr || gift->empty() || gift->find(',') != std::string::npos) {
        return kBadRequest;  // a comma would break the receiver's gift list
    }
    // Gifts are kept in order of arrival, and equal ones are not merged. login reports their
    // number as gfc.
    receiver->gifts.push_back(*gift);
    return kOk;
}

std::string GameWorld::getGift(const std::vector<WirePair>& pairs)
{
    const std::string* id = firstValue(pairs, "id");
    Player* player = id != nullptr ? findByServerId(*id) : nullptr;
    if (player == nullptr) {
        return kNonId;
    }
    const std::string* type = firstValue(pairs, "type");
    // Type 0 lists the gifts and leaves them in place, so it can be repeated; type 1 empties the
    // list. The type is compared as text, so "00" is a bad request.
    if (type != nullptr && *type == "0") {
        return "gift=" + commaList(player->gifts);
    }
    if (type != nullptr && *type == "1") {
        player->gifts.clear();
        return kOk;
    }
    return kBadRequest;
}

std::string GameWorld::postLevel(const std::vector<WirePair>& pairs)
{
    const std::string* id = firstValue(pairs, "id");
    Player* player = id != nullptr ? findByServerId(*id) : nullptr;
    if (player == nullptr) {
        return kNonId;
    }
    const std::string* level = firstValue(pairs, "lv");
    if (level == nullptr) {
        return kBadRequest;
    }
    // The level is stored even when it is lower than before. A value of 150 becomes 99, and 0
    // becomes 1.
    player->level = std::clamp(toInt(readNumber(level, 1)), 1, 99);
    return kOk;
}

// ---- Description ---------------------------------------------------------------------------------------

std::string GameWorld::describeJson() const
{
    // Reads the players directly and does not go through takeEnded, so looking at the state does
    // not use up a player's end-of-week notice.
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_CreateObject(), &cJSON_Delete);
    cJSON_AddNumberToObject(root.get(), "clock", static_cast<double>(m_clockSeconds));
    cJSON_AddNumberToObject(root.get(), "week", static_cast<double>(week()));
    cJSON_AddNumberToObject(root.get(), "left_tt", static_cast<double>(leftSeconds()));
    cJSON_AddNumberToObject(root.get(), "nverK", m_newsVersionKorean);
    cJSON_AddNumberToObject(root.get(), "nverE", m_newsVersionOther);
    cJSON* players = cJSON_AddArrayToObject(root.get(), "players");
    for (const auto& [id, player] : m_players) {
        cJSON* entry = cJSON_CreateObject();
        cJSON_AddStringToObject(entry, "id", player.serverId.c_str());
        cJSON_AddStringToObject(entry, "social", player.socialId.c_str());
        cJSON_AddNumberToObject(entry, "lv", player.level);
        cJSON_AddNumberToObject(entry, "bs", player.weekBlitz);
        cJSON_AddNumberToObject(entry, "bb", player.weekBomb);
        cJSON_AddNumberToObject(entry, "pre_bs", player.previousBlitz);
        cJSON_AddNumberToObject(entry, "pre_bb", player.previousBomb);
        cJSON* gifts = cJSON_AddArrayToObject(entry, "gifts");
        for (const std::string& gift : player.gifts) {
            cJSON_AddItemToArray(gifts, cJSON_CreateString(gift.c_str()));
        }
        // The players array takes ownership of the entry, so deleting the root at the end of the
        // function frees it too.
        cJSON_AddItemToArray(players, entry);
    }
    char* printed = cJSON_PrintUnformatted(root.get());
    // Copied into a string because the printed buffer belongs to cJSON's allocator and is released
    // on the next line.
    std::string text = printed != nullptr ? printed : "{}";
    cJSON_free(printed);
    return text;
}

}  // namespace fakeserver
