/*
 * Loads a social profile from JSON into a SocialProfile and answers lookups on it.
 * loadSocialProfile() parses the text with cJSON, then a Reader copies the tree field by field,
 * checking names, types and ranges, while KeyLines scans the same text to give faults a line
 * number. Reading does not stop at a fault: the first message is kept and decides the result at
 * the end. The order of the sections matters, since the gifts are checked against the friends read
 * before them.
 */
#include "host/social/SocialProfile.h"

#include <cjson/cJSON.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/PathInFolder.h"

namespace host {

namespace {

// Ids name files of the writable folder (a friend's photo is "<id>.png"), so they hold no path.
bool isPlainId(const std::string& id)
{
    // The letters are compared as ASCII ranges, so the result does not depend on the locale; dots,
    // slashes and accented letters are all refused.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](const char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

// The line of every key of a JSON text, by its path ("friendsPlaying[1].photo"); cJSON keeps no lines.
class KeyLines
{
public:
    explicit KeyLines(const std::string& text) { scan(text); }

    int lineOf(const std::string& path) const
    {
        const auto found = m_lines.find(path);
        return found != m_lines.end() ? found->second : 1;
    }

private:
    // One open object or array. `path` is where the container itself sits; `key` is the last key
    // read in an object, `index` the number of commas passed, which in an array is the current
    // element.
    struct Frame
    {
        bool object = false;
        bool expectKey = false;
        int index = 0;
        std::string path;
        std::string key;
    };

    static std::string join(const std::string& path, const std::string& key)
    {
        return path.empty() ? key : path + "." + key;
    }

    // The path of the value about to start, from the innermost open container. In an object at
    // "server" with the key "giftsWaiting" it is "server.giftsWaiting"; in that array after one
    // comma it is "server.giftsWaiting[1]". The root value has the empty path.
    std::string valuePath() const
    {
        if (m_stack.empty()) {
            return {};
        }
        const Frame& top = m_stack.back();
        return top.object ? join(top.path, top.key) : top.path + "[" + std::to_string(top.index) + "]";
    }

    // A light pass over the characters that tracks only nesting, keys and newlines. It does not
    // validate: the Reader is built after cJSON has accepted the text. The checks for an empty
    // stack still matter, because the parser is told to tolerate text after the root value, where
    // a stray bracket may stand.
    void scan(const std::string& text)
    {
        int line = 1;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '\n') {
                ++line;
            } else if (c == '{' || c == '[') {
                Frame frame;
                frame.object = c == '{';
                frame.expectKey = frame.object;
                // Must be taken before the push, while the top of the stack is still the parent.
                frame.path = valuePath();
                m_stack.push_back(std::move(frame));
            } else if ((c == '}' || c == ']') && !m_stack.empty()) {
                m_stack.pop_back();
            } else if (c == ',' && !m_stack.empty()) {
                Frame& top = m_stack.back();
                // After a comma an object expects a key again, while an array never does.
                top.expectKey = top.object;
                ++top.index;
            } else if (c == ':' && !m_stack.empty()) {
                m_stack.back().expectKey = false;
            } else if (c == '"') {
                std::string word;
                // The whole string is consumed here, so brackets, commas and colons inside it do
                // not disturb the nesting. An escaped character is taken as it stands, without
                // decoding, which keeps \" from ending the string.
                for (++at; at < text.size() && text[at] != '"'; ++at) {
                    if (text[at] == '\\' && at + 1 < text.size()) {
                        ++at;
                    }
                    word += text[at];
                }
                // A string is a key only in an object and before the colon; other strings are
                // values and are passed over.
                if (!m_stack.empty() && m_stack.back().object && m_stack.back().expectKey) {
                    m_stack.back().key = word;
                    // emplace keeps the first line of a repeated key, which matches cJSON's
                    // lookup: that returns the first item of the name too.
                    m_lines.emplace(join(m_stack.back().path, word), line);
                }
            }
        }
    }

    std::vector<Frame> m_stack;
    std::map<std::string, int> m_lines;
};

// Reads the profile's tree, field by field, with the place of the first fault.
class Reader
{
public:
    Reader(const std::string& file, const std::string& text) : m_file(file), m_lines(text) {}

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Keeps the first fault only, since later ones may merely follow from it. "First" is in the
    // order the fields are read, which need not be their order in the file. The message has the
    // form "file:line: what".
    void fail(const std::string& path, const std::string& what)
    {
        if (m_error.empty()) {
            m_error = m_file + ":" + std::to_string(m_lines.lineOf(path)) + ": " + what;
        }
    }

    // Refuses every field of an object that is not among `known`.
    void onlyFields(const cJSON* const object, const std::string& path, const std::vector<std::string>& known)
    {
        // Catches misspelt names, which the field readers would otherwise take for absent fields
        // and leave at their defaults. The path must be the object's own, as it is used both for
        // the line and for the message.
        for (const cJSON* item = object->child; item != nullptr; item = item->next) {
            const std::string name = item->string != nullptr ? item->string : "";
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                fail(join(path, name), "unknown field \"" + name + "\"" + (path.empty() ? "" : " in " + path));
            }
        }
    }

    static std::string join(const std::string& path, const std::string& key)
    {
        return path.empty() ? key : path + "." + key;
    }

    // An absent field is no fault: `out` keeps its value, so the defaults set in the profile's
    // types stand. The same holds for number() and integer(). A null in the JSON is not absence
    // and is refused as not a text.
    void text(const cJSON* const object, const std::string& path, const char* const name, std::string& out)
    {
        const cJSON* const item = cJSON_GetObjectItemCaseSensitive(object, name);
        if (item == nullptr) {
            return;
        }
        if (!cJSON_IsString(item)) {
            fail(join(path, name), std::string("field \"") + name + "\" is not a text");
            return;
        }
        out = item->valuestring;
    }

    void number(const cJSON* const object, const std::string& path, const char* const name, double& out,
                const double low, const double high)
    {
        const cJSON* const item = cJSON_GetObjectItemCaseSensitive(object, name);
        if (item == nullptr) {
            return;
        }
        // Both ends of the range are allowed. The finite test is needed for NaN, which would pass
        // the two comparisons.
        if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble) || item->valuedouble < low ||
            item->valuedouble > high) {
            std::ostringstream range;
            range << "field \"" << name << "\" is not a number from " << low << " to " << high;
            fail(join(path, name), range.str());
            return;
        }
        out = item->valuedouble;
    }

    template <typename Integer>
    void integer(const cJSON* const object, const std::string& path, const char* const name, Integer& out,
                 const double low, const double high)
    {
        // Starts from the present value, so an absent or refused field converts back to what `out`
        // already held. The range is checked before the cast, and callers must give limits that
        // fit the Integer type. 2.5 passes the range from 1 to 99 but differs from its floor, 2,
        // and is refused.
        double value = static_cast<double>(out);
        number(object, path, name, value, low, high);
        if (value != std::floor(value)) {
            fail(join(path, name), std::string("field \"") + name + "\" is not a whole number");
            return;
        }
        out = static_cast<Integer>(value);
    }

    // Reads the player and both friend lists. `withScores` decides both which fields are accepted
    // and which are read, so a "level" on the player is refused as unknown, not ignored.
    void person(const cJSON* const object, const std::string& path, SocialPerson& out, const bool withScores)
    {
        if (!cJSON_IsObject(object)) {
            fail(path, path + " is not an object");
            return;
        }
        std::vector<std::string> known = {"id", "name", "photo"};
        if (withScores) {
            known.insert(known.end(), {"level", "weekBlitz", "weekBomb", "lastWeekBlitz", "lastWeekBomb"});
        }
        // Only the player has a record on this phone.
        if (path == "player") {
            known.emplace_back("record");
        }
        onlyFields(object, path, known);
        text(object, path, "id", out.id);
        text(object, path, "name", out.name);
        text(object, path, "photo", out.photo);
        // An absent id and an empty one end up the same here, and both are refused.
        if (out.id.empty()) {
            fail(path, path + " has no \"id\"");
        } else if (!isPlainId(out.id)) {
            fail(join(path, "id"), path + ".id holds other than letters, digits and '_'");
        }
        // A profile reads pictures from its own folder only.
        if (!out.photo.empty() && !staysInFolder(out.photo)) {
            fail(join(path, "photo"), path + ".photo is not a path inside the profile's folder");
        }
        if (withScores) {
            integer(object, path, "level", out.level, 1, 99);
            integer(object, path, "weekBlitz", out.weekBlitz, -1, 1e9);
            integer(object, path, "weekBomb", out.weekBomb, -1, 1e9);
            integer(object, path, "lastWeekBlitz", out.lastWeekBlitz, -1, 1e9);
            integer(object, path, "lastWeekBomb", out.lastWeekBomb, -1, 1e9);
        }
    }

    // `out` stays empty when there is no "record", while an empty object gives a record with its
    // default experience, so the two cases remain distinct. person() has to accept the name
    // "record" for the player, or the profile would be refused before this matters.
    void record(const cJSON* const player, std::optional<SocialRecord>& out)
    {
        const cJSON* const object = cJSON_GetObjectItemCaseSensitive(player, "record");
        if (object == nullptr) {
            return;
        }
        if (!cJSON_IsObject(object)) {
            fail("player.record", "field \"record\" is not an object");
            return;
        }
        onlyFields(object, "player.record", {"experience"});
        SocialRecord record;
        integer(object, "player.record", "experience", record.experience, 0, 1e9);
        out = record;
    }

    void people(const cJSON* const root, const char* const name, std::vector<SocialPerson>& out,
                const bool withScores)
    {
        const cJSON* const list = cJSON_GetObjectItemCaseSensitive(root, name);
        if (list == nullptr) {
            return;
        }
        if (!cJSON_IsArray(list)) {
            fail(name, std::string("field \"") + name + "\" is not a list");
            return;
        }
        int index = 0;
        for (const cJSON* item = list->child; item != nullptr; item = item->next, ++index) {
            SocialPerson person;
            // The path carries the element's position, such as "friendsPlaying[0]", which also
            // keeps a friend from being taken for the player. A faulty person is still added; the
            // caller must discard the profile when loading fails.
            this->person(item, std::string(name) + "[" + std::to_string(index) + "]", person, withScores);
            out.push_back(std::move(person));
        }
    }

    void answer(const cJSON* const object, const std::string& path, SocialAnswer& out)
    {
        if (!cJSON_IsObject(object)) {
            fail(path, path + " is not an answer object");
            return;
        }
        onlyFields(object, path, {"answer", "delaySeconds", "repeat"});
        // An answer without "answer" is a success, so {} is valid and {"delaySeconds": 2} is a
        // success after two seconds.
        std::string kind = "success";
        text(object, path, "answer", kind);
        if (kind == "success") {
            out.kind = SocialAnswer::Kind::Success;
        } else if (kind == "cancel") {
            out.kind = SocialAnswer::Kind::Cancel;
        } else if (kind == "error") {
            out.kind = SocialAnswer::Kind::Error;
        } else if (kind == "never") {
            out.kind = SocialAnswer::Kind::Never;
        } else {
            fail(join(path, "answer"), "field \"answer\" is \"" + kind + "\", not success, cancel, error or never");
        }
        number(object, path, "delaySeconds", out.delaySeconds, 0.0, 86400.0);
        if (const cJSON* const repeat = cJSON_GetObjectItemCaseSensitive(object, "repeat")) {
            if (!cJSON_IsBool(repeat)) {
                fail(join(path, "repeat"), "field \"repeat\" is not true or false");
            }
            out.repeat = cJSON_IsTrue(repeat);
        }
    }

    void answers(const cJSON* const root, SocialProfile& profile)
    {
        const cJSON* const object = cJSON_GetObjectItemCaseSensitive(root, "answers");
        if (object == nullptr) {
            return;
        }
        if (!cJSON_IsObject(object)) {
            fail("answers", "field \"answers\" is not an object");
            return;
        }
        // Must come before the loop: a name outside answeredMethods() sets the error, the loop
        // then does not run, and no list is made for it.
        onlyFields(object, "answers", SocialProfile::answeredMethods());
        for (const cJSON* item = object->child; item != nullptr && !failed(); item = item->next) {
            const std::string path = join("answers", item->string);
            std::vector<SocialAnswer>& list = profile.answers[item->string];
            // A method may have one answer object or a list of them; both end as a list.
            // "facebookFeed": {"answer": "cancel"} gives a list of one, the same as with brackets
            // around it.
            if (cJSON_IsArray(item)) {
                int index = 0;
                for (const cJSON* entry = item->child; entry != nullptr; entry = entry->next, ++index) {
                    answer(entry, path + "[" + std::to_string(index) + "]", list.emplace_back());
                }
                // An empty list is refused, since answerFor() would treat it like a method that is
                // not mentioned at all.
                if (list.empty()) {
                    fail(path, "field \"" + std::string(item->string) + "\" lists no answer");
                }
            } else {
                answer(item, path, list.emplace_back());
            }
        }
    }

    // Needs profile.friendsPlaying already filled, as each gift must come from one of those
    // friends.
    void server(const cJSON* const root, SocialProfile& profile)
    {
        const cJSON* const object = cJSON_GetObjectItemCaseSensitive(root, "server");
        if (object == nullptr) {
            return;
        }
        if (!cJSON_IsObject(object)) {
            fail("server", "field \"server\" is not an object");
            return;
        }
        onlyFields(object, "server",
                   {"latencySeconds", "tournamentWeekSeconds", "tournamentLeftSeconds", "newsVersion", "giftsWaiting"});
        number(object, "server", "latencySeconds", profile.serverLatencySeconds, 0.0, 60.0);
        integer(object, "server", "tournamentWeekSeconds", profile.tournamentWeekSeconds, 1, 1e9);
        integer(object, "server", "tournamentLeftSeconds", profile.tournamentLeftSeconds, 1, 1e9);
        integer(object, "server", "newsVersion", profile.newsVersion, 0, 1e9);
        // Compares the values in force, read or default, so setting only one of the two can fail
        // here. A week of 600 with 900 left is refused; 600 left of 600 passes.
        if (profile.tournamentLeftSeconds > profile.tournamentWeekSeconds) {
            fail("server.tournamentLeftSeconds", "field \"tournamentLeftSeconds\" is longer than the week");
        }
        const cJSON* const gifts = cJSON_GetObjectItemCaseSensitive(object, "giftsWaiting");
        if (gifts == nullptr) {
            return;
        }
        if (!cJSON_IsArray(gifts)) {
            fail("server.giftsWaiting", "field \"giftsWaiting\" is not a list");
            return;
        }
        int index = 0;
        for (const cJSON* item = gifts->child; item != nullptr; item = item->next, ++index) {
            const std::string path = "server.giftsWaiting[" + std::to_string(index) + "]";
            if (!cJSON_IsObject(item)) {
                fail(path, path + " is not an object");
                return;
            }
            onlyFields(item, path, {"from", "gift"});
            SocialGift gift;
            text(item, path, "from", gift.from);
            integer(item, path, "gift", gift.gift, 10, 17);
            // Friends who do not play are not searched, so a gift from one of them is refused.
            const bool known = std::any_of(profile.friendsPlaying.begin(), profile.friendsPlaying.end(),
                                           [&](const SocialPerson& person) { return person.id == gift.from; });
            if (!known) {
                fail(join(path, "from"), "field \"from\" names no friend who plays");
            }
            profile.giftsWaiting.push_back(std::move(gift));
        }
    }

private:
    std::string m_file;
    KeyLines m_lines;
    std::string m_error;
};

}  // namespace

// The one list of methods a profile may answer: the loader refuses other names, so a new method
// must be added here before a profile can use it. The static keeps the returned reference valid
// for the rest of the program.
const std::vector<std::string>& SocialProfile::answeredMethods()
{
    static const std::vector<std::string> methods = {
        "facebookLogin",       "facebookLogout", "facebookGraphMe",    "facebookFriendsNotUsing",
        "facebookFriendsUsing", "facebookRequestFriend", "facebookFeed", "facebookFeedFriend",
        "requestPurchase",     "saveImgFromURL"};
    return methods;
}

// `call` counts from 0, and the last answer serves for the calls beyond the list. With three
// answers, call 1 gets the second and call 5 gets min(5, 2), the third. A method without answers
// gets a default SocialAnswer.
SocialAnswer SocialProfile::answerFor(const std::string& method, const std::size_t call) const
{
    const auto found = answers.find(method);
    if (found == answers.end() || found->second.empty()) {
        return {};
    }
    return found->second[std::min(call, found->second.size() - 1)];
}

std::string SocialProfile::pathOf(const std::string& file) const
{
    // An empty name stays empty, so that "no file" does not turn into the path of the folder. With
    // the folder "profiles", "ann.png" becomes "profiles/ann.png".
    if (file.empty() || std::filesystem::path(file).is_absolute()) {
        return file;
    }
    return (std::filesystem::path(folder) / file).string();
}

// On success the profile is wholly replaced. When the file cannot be read, is not JSON or has no
// object at its root, `profile` is untouched; after a later fault it is partly filled and must not
// be used. `error` is written only on failure.
bool loadSocialProfile(const std::string& path, SocialProfile& profile, std::string& error)
{
    // Binary mode keeps the bytes as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the social profile";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();

    const char* parseEnd = nullptr;
    // The unique_ptr frees the tree on each way out; the profile holds its own copies of the
    // texts. The length is passed, so the parser does not depend on a terminating zero.
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(
        cJSON_ParseWithLengthOpts(text.data(), text.size(), &parseEnd, false), &cJSON_Delete);
    if (!root) {
        const std::size_t at = parseEnd != nullptr ? static_cast<std::size_t>(parseEnd - text.data()) : 0;
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(std::min(at, text.size())), '\n');
        error = path + ":" + std::to_string(line) + ": the social profile is not valid JSON";
        return false;
    }
    Reader reader(path, text);
    if (!cJSON_IsObject(root.get())) {
        reader.fail("", "the social profile is not a JSON object");
        error = reader.error();
        return false;
    }
    // Clears what an earlier load left, since absent fields are not written and would keep old
    // values.
    profile = SocialProfile();
    profile.folder = std::filesystem::path(path).parent_path().string();
    reader.onlyFields(root.get(), "",
                      {"player", "friendsPlaying", "friendsNotPlaying", "answers", "downloadPicture", "server"});
    const cJSON* const player = cJSON_GetObjectItemCaseSensitive(root.get(), "player");
    if (player == nullptr) {
        reader.fail("", "the social profile has no \"player\"");
    } else {
        reader.person(player, "player", profile.player, false);
        // person() has already reported a player that is not an object, so there is no record to
        // look for.
        if (cJSON_IsObject(player)) {
            reader.record(player, profile.playerRecord);
        }
    }
    reader.people(root.get(), "friendsPlaying", profile.friendsPlaying, true);
    reader.people(root.get(), "friendsNotPlaying", profile.friendsNotPlaying, false);
    reader.answers(root.get(), profile);
    reader.text(root.get(), "", "downloadPicture", profile.downloadPicture);
    if (!profile.downloadPicture.empty() && !staysInFolder(profile.downloadPicture)) {
        reader.fail("downloadPicture", "downloadPicture is not a path inside the profile's folder");
    }
    // Comes after friendsPlaying has been read, or each gift would seem to come from a stranger.
    reader.server(root.get(), profile);
    if (reader.failed()) {
        error = reader.error();
        return false;
    }
    return true;
}

}  // namespace host
