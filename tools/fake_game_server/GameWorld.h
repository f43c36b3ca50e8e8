#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WireBody.h"

namespace fakeserver {

// What the fake game server remembers: players with their week bests, last week's scores, levels and
// waiting gifts, a weekly tournament on a clock that only moves when told, and the news versions. It
// answers every command of the game's protocol in the protocol's reply syntax. Not thread-safe: the
// server serialises calls.
class GameWorld
{
public:
    struct Settings
    {
        std::int64_t weekSeconds = 7 * 24 * 3600;
        std::int64_t clockSeconds = 0;  // the tournament clock at start
        int newsVersionKorean = 100;
        int newsVersionOther = 100;
        std::int64_t firstServerId = 1000001;
    };

    struct Player
    {
        std::string serverId;
        std::string socialId;
        int level = 1;
        int weekBlitz = -1;  // -1: no game this week
        int weekBomb = -1;
        int previousBlitz = -1;  // last week's final scores
        int previousBomb = -1;
        std::int64_t seenWeek = 0;       // the last week the player was told about
        std::vector<std::string> gifts;  // "<sender server id>_<gift id>", oldest first
    };

    explicit GameWorld(const Settings& settings);

    // The normal reply to a command with its body pairs. Unknown commands, missing keys and unknown
    // server ids get error replies ("error&nonID" for an unknown player).
    std::string answer(const std::string& command, const std::vector<WirePair>& pairs);

    // ---- Control ---------------------------------------------------------------------------------------

    // Creates or changes a player from control pairs: social, id, lv, bs, bb, pre_bs, pre_bb. A player is
    // found by "id" when given, else by "social"; a new one gets the next server id unless "id" names
    // one. Returns the player's server id, or empty when neither key was given.
    std::string seedPlayer(const std::vector<WirePair>& pairs);
    // Moves the tournament clock on; every week boundary crossed ends a tournament.
    void advanceClock(std::int64_t seconds);
    void setNewsVersions(int korean, int other);

    int newsVersionKorean() const { return m_newsVersionKorean; }
    int newsVersionOther() const { return m_newsVersionOther; }
    std::int64_t clockSeconds() const { return m_clockSeconds; }
    std::int64_t week() const { return m_clockSeconds / m_weekSeconds; }
    std::int64_t leftSeconds() const { return m_weekSeconds - m_clockSeconds % m_weekSeconds; }
    // Everything the world holds, as JSON, for the tests' checks.
    std::string describeJson() const;

private:
    Player* findByServerId(const std::string& serverId);
    Player* findBySocialId(const std::string& socialId);
    Player& createPlayer(const std::string& socialId, const std::string& serverId);
    // True once when the player has not yet been told that a tournament ended.
    bool takeEnded(Player& player);

    std::string login(const std::vector<WirePair>& pairs);
    std::string friendServerIds(const std::vector<WirePair>& pairs);
    std::string friendWeekBests(const std::vector<WirePair>& pairs, bool bomb);
    std::string friendPreviousWeek(const std::vector<WirePair>& pairs, bool bomb);
    std::string postBestScore(const std::vector<WirePair>& pairs);
    std::string checkTournament(const std::vector<WirePair>& pairs);
    std::string postGift(const std::vector<WirePair>& pairs);
    std::string getGift(const std::vector<WirePair>& pairs);
    std::string postLevel(const std::vector<WirePair>& pairs);

    std::int64_t m_weekSeconds = 1;
    std::int64_t m_clockSeconds = 0;
    int m_newsVersionKorean = 0;
    int m_newsVersionOther = 0;
    std::int64_t m_nextServerId = 1;
    std::map<std::string, Player> m_players;  // by server id
};

}  // namespace fakeserver
