#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// How the stand-in answers one call of the Java side.
struct SocialAnswer
{
    enum class Kind
    {
        Success,
        Cancel,
        Error,
        Never,  // no answer at all
    };

    Kind kind = Kind::Success;
    double delaySeconds = 0.5;  // simulated seconds after the call
    bool repeat = false;        // the answer comes twice, as a store that reports a purchase again
};

// A person of the social network: the player or a friend. The scores are the game server's world
// (the fake server is seeded with them); -1 is "no game".
struct SocialPerson
{
    std::string id;
    std::string name;
    std::string photo;  // a PNG file, relative to the profile's folder; empty: none
    int level = 1;
    int weekBlitz = -1;
    int weekBomb = -1;
    int lastWeekBlitz = -1;
    int lastWeekBomb = -1;
};

// The player's record as it already lies on the phone before the session (a returning player): the
// host writes it into the writable folder, in the game's own format, before the game starts. What it
// does not name holds a new player's values.
struct SocialRecord
{
    int experience = 0;
};

// A gift waiting for the player on the game server, from a friend who plays.
struct SocialGift
{
    std::string from;  // the friend's social id
    int gift = 10;     // the gift's id: 10 for 100 coins, 11 to 17 for items 1 to 7
};

// The social player's profile (--social FILE.json): who the player is, the friends, how each Java call
// is answered, and the game server's world.
struct SocialProfile
{
    // The Java methods whose answers a profile sets.
    static const std::vector<std::string>& answeredMethods();

    SocialPerson player;
    std::optional<SocialRecord> playerRecord;  // none: the phone holds no record of the player
    std::vector<SocialPerson> friendsPlaying;
    std::vector<SocialPerson> friendsNotPlaying;
    // The answers of each Java method, one per call in order; the last holds for every later call. A
    // method the profile does not name answers with a success after the default delay.
    std::map<std::string, std::vector<SocialAnswer>> answers;
    std::string downloadPicture;  // the PNG every image download stores; empty: a download stores nothing

    // The game server's world, for --with-fake-server.
    double serverLatencySeconds = 0.2;  // a reply reaches the game this long after its request
    std::int64_t tournamentWeekSeconds = 7 * 24 * 3600;
    std::int64_t tournamentLeftSeconds = 7 * 24 * 3600;  // the running week ends this long after the start
    int newsVersion = 100;
    std::vector<SocialGift> giftsWaiting;

    std::string folder;  // the profile file's folder, where its relative file names are read

    // The answer of the call number `call` (from 0) of a method.
    SocialAnswer answerFor(const std::string& method, std::size_t call) const;
    // A file of the profile as a path: relative ones are read from the profile's folder.
    std::string pathOf(const std::string& file) const;
};

// Reads a profile. False with "FILE:LINE: ..." in `error` when it does not parse, names an unknown field
// or holds a bad value.
bool loadSocialProfile(const std::string& path, SocialProfile& profile, std::string& error);

}  // namespace host
