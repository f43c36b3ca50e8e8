/*
 * Plays the Java side of the game's calls. The constructor declares a handler on the fake VM for
 * each method; a handler that owes a result passes its success and failure actions to answer,
 * which picks the profile's answer and queues one of them with a due time. deliverDue later runs
 * the queued actions, which call the game's native entry points. A handler therefore never answers
 * inside the game's own call, and whatever an action needs from the arguments is copied
 * beforehand.
 */
#include "host/social/SocialStandIn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Engine/platform/FileUtils.h"
#include "Engine/platform/WallClock.h"
#include "Services/NativeEntryPoints.h"

namespace host {

namespace {

constexpr const char* kActivity = "com/brevolt/g/quorvix/Quorvix";
constexpr const char* kNoArguments = "()V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFiveTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSixTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;)V";
constexpr const char* kTrackEvent = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kTrackTransaction =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V";

// The store's result codes the stand-in sends: 1 is a purchase made; the game takes any other as failed.
constexpr jint kPurchaseMade = 1;
constexpr jint kPurchaseCancelled = 2;
constexpr jint kPurchaseFailed = 0;

// The friend-list kinds of RecvUserInfo and RecvUserInfoEnd.
constexpr jint kOwnProfile = 1;
constexpr jint kFriendsNotPlaying = 3;
constexpr jint kFriendsPlaying = 4;

// Due times and log stamps both come from this clock, so they can be compared.
std::int64_t nowMs()
{
    return engine::WallClock::shared().millisecondsSince1970();
}

// A file name of the writable folder that stays inside it.
bool isPlainFileName(const std::string& name)
{
    // The empty test comes first because front() needs a character. With no slash allowed and no
    // leading dot, "a.png" passes while "../a.png" and ".." do not.
    return !name.empty() && name.front() != '.' && name.size() <= 128 &&
           std::all_of(name.begin(), name.end(), [](const char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
           });
}

// The name is appended directly, so the writable path has to end in a separator. An existing file
// is replaced, and a failed copy gives false instead of throwing.
bool copyInto(const std::string& from, const std::string& name)
{
    std::error_code failed;
    const std::string to = engine::FileUtils::shared().writablePath() + name;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, failed);
    return !failed;
}

const char* kindName(const SocialAnswer::Kind kind)
{
    switch (kind) {
        case SocialAnswer::Kind::Success:
            return "success";
        case SocialAnswer::Kind::Cancel:
            return "cancel";
        case SocialAnswer::Kind::Error:
            return "error";
        case SocialAnswer::Kind::Never:
            return "never";
    }
    return "?";
}

}  // namespace

// The start is kept in milliseconds, the unit of nowMs, so the two subtract directly.
SocialStandIn::SocialStandIn(SocialProfile profile, FakeJavaVm& vm, const std::int64_t clockStartSeconds)
    : m_profile(std::move(profile)), m_vm(vm), m_clockStartMs(clockStartSeconds * 1000)
{
    // Only a head start: the vector grows past 64 waiting answers.
    m_pending.reserve(64);
    declareMethods();
}

void SocialStandIn::deliverDue()
{
    // Read once, so the whole pass measures its answers against the same time.
    const std::int64_t now = nowMs();
    while (true) {
        // Searched afresh in each round, since a delivered answer may make the game call Java
        // again and add to the queue. Equal times go by order: of two answers due at 1500 ms,
        // number 3 goes before number 4.
        const auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending& a, const Pending& b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
        });
        if (next == m_pending.end() || next->dueMs > now) {
            return;
        }
        // Taken out of the queue before it runs: deliver may add entries, which can move the
        // vector's storage and leave `next` dangling.
        Pending due = std::move(*next);
        m_pending.erase(next);
        std::fprintf(stderr, "quorvix: java answer at %.3f s: %s\n", sessionSeconds(), due.what.c_str());
        due.deliver();
    }
}

double SocialStandIn::sessionSeconds() const
{
    // Dividing by 1000.0 keeps the fraction: 2500 ms after the start is 2.5 s.
    return static_cast<double>(nowMs() - m_clockStartMs) / 1000.0;
}

void SocialStandIn::note(const std::string& noted)
{
    m_calls.push_back(noted);
    std::fprintf(stderr, "quorvix: java call at %.3f s: Quorvix.%s\n", sessionSeconds(), noted.c_str());
}

void SocialStandIn::answer(const std::string& method, const std::string& noted, std::function<void()> success,
                           std::function<void(SocialAnswer::Kind)> failure)
{
    note(noted);
    // Counted per method and from 0, so the first call takes the first answer listed. A call that
    // is never answered uses up its place too.
    const std::size_t call = m_callCounts[method]++;
    const SocialAnswer answer = m_profile.answerFor(method, call);
    // Nothing is queued, so the game goes on waiting; the line on stderr tells this apart from a
    // long delay.
    if (answer.kind == SocialAnswer::Kind::Never) {
        std::fprintf(stderr, "quorvix: java call %s is never answered (the profile says so)\n", noted.c_str());
        return;
    }
    std::function<void()> deliver;
    if (answer.kind == SocialAnswer::Kind::Success) {
        deliver = std::move(success);
    } else {
        // The kind is bound here, so both outcomes become a call without arguments, as Pending
        // stores it.
        deliver = [failure = std::move(failure), kind = answer.kind] { failure(kind); };
    }
    // The delay runs from the call, not from the next frame: 0.5 s asked at 2000 ms falls due at
    // 2500 ms.
    const std::int64_t due = nowMs() + std::llround(answer.delaySeconds * 1000.0);
    const std::string what = noted + " -> " + kindName(answer.kind);
    // Both copies share the due time and take successive order numbers, so the repeat follows the
    // first. It is still one call in m_callCounts. `deliver` is copied, not moved, because the
    // second copy needs it as well.
    for (int copy = 0; copy < (answer.repeat ? 2 : 1); ++copy) {
        m_pending.push_back({due, m_nextOrder++, what + (copy > 0 ? " (repeated)" : ""), deliver});
    }
}

void SocialStandIn::storePhoto(const SocialPerson& person) const
{
    // The id becomes the file's name, so one that is not a plain file name stores no photo. The
    // person is still sent to the game.
    if (person.photo.empty() || !isPlainFileName(person.id)) {
        return;
    }
    const std::string from = m_profile.pathOf(person.photo);
    if (!copyInto(from, person.id + ".png")) {
        std::fprintf(stderr, "quorvix: the photo %s of %s cannot be read: the game shows its placeholder\n",
                     person.photo.c_str(), person.id.c_str());
    }
}

void SocialStandIn::sendPeople(const int type, const std::vector<SocialPerson>& people)
{
    JNIEnv* const env = m_vm.env();
    for (const SocialPerson& person : people) {
        // The photo is stored first, so the file is in place when the game hears of the person.
        storePhoto(person);
        const jstring id = m_vm.newLocalString(person.id.c_str());
        const jstring name = m_vm.newLocalString(person.name.c_str());
        Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfo(env, nullptr, type, id, name);
        // Released for each person, so a long list does not pile up local references.
        m_vm.deleteLocalRef(id);
        m_vm.deleteLocalRef(name);
    }
    // The player's own profile is a single person and gets no end call. A friend list gets one
    // even when it is empty, and then it is the only call the game receives.
    if (type != kOwnProfile) {
        Java_com_brevolt_g_quorvix_GameFacebook_RecvUserInfoEnd(env, nullptr, type);
    }
}

// Reads the object member of the union, so it may be used only on a String argument, not on an int
// or a float.
std::string SocialStandIn::argument(const jvalue& value) const
{
    return m_vm.text(static_cast<jstring>(value.l));
}

void SocialStandIn::declareMethods()
{
    JNIEnv* const env = m_vm.env();
    // The social network's failures: an error or a cancel of the request.
    const auto socialFailure = [env](const SocialAnswer::Kind kind) {
        if (kind == SocialAnswer::Kind::Cancel) {
            Java_com_brevolt_g_quorvix_GameFacebook_RecvCancel(env, nullptr);
        } else {
            Java_com_brevolt_g_quorvix_GameFacebook_RecvError(env, nullptr);
        }
    };
    // For methods without arguments whose native takes nothing beyond the environment and the
    // object. The handler keeps the `method` pointer itself, so the name must be a literal or live
    // as long.
    const auto plain = [this, env, socialFailure](const char* const method, void (*native)(JNIEnv*, jobject)) {
        m_vm.addStaticMethod(kActivity, method, kNoArguments, [this, env, socialFailure, method, native](const jvalue*) {
            answer(method, method, [env, native] { native(env, nullptr); }, socialFailure);
        });
    };
    plain("facebookLogin", &Java_com_brevolt_g_quorvix_GameFacebook_RecvLogin);
    plain("facebookLogout", &Java_com_brevolt_g_quorvix_GameFacebook_RecvLogout);

    m_vm.addStaticMethod(kActivity, "facebookGraphMe", kNoArguments, [this, socialFailure](const jvalue*) {
        // The player goes as a list of one, so the own photo is stored the same way as a friend's.
        answer("facebookGraphMe", "facebookGraphMe", [this] { sendPeople(kOwnProfile, {m_profile.player}); },
               socialFailure);
    });
    m_vm.addStaticMethod(kActivity, "facebookFriendsNotUsing", kNoArguments, [this, socialFailure](const jvalue*) {
        answer("facebookFriendsNotUsing", "facebookFriendsNotUsing",
               [this] { sendPeople(kFriendsNotPlaying, m_profile.friendsNotPlaying); }, socialFailure);
    });
    m_vm.addStaticMethod(kActivity, "facebookFriendsUsing", kNoArguments, [this, socialFailure](const jvalue*) {
        answer("facebookFriendsUsing", "facebookFriendsUsing",
               [this] { sendPeople(kFriendsPlaying, m_profile.friendsPlaying); }, socialFailure);
    });
    m_vm.addStaticMethod(kActivity, "facebookRequestFriend", kTwoTexts, [this, env, socialFailure](const jvalue* args) {
        // Of the texts passed, only the first is noted; the answer carries none of them back.
        answer("facebookRequestFriend", "facebookRequestFriend(" + argument(args[0]) + ")",
               [env] { Java_com_brevolt_g_quorvix_GameFacebook_RecvRequestFriend(env, nullptr); }, socialFailure);
    });
    m_vm.addStaticMethod(kActivity, "facebookFeed", kFiveTexts, [this, env, socialFailure](const jvalue* args) {
        answer("facebookFeed", "facebookFeed(" + argument(args[0]) + ")",
               [env] { Java_com_brevolt_g_quorvix_GameFacebook_RecvFeed(env, nullptr); }, socialFailure);
    });
    m_vm.addStaticMethod(kActivity, "facebookFeedFriend", kSixTexts, [this, env, socialFailure](const jvalue* args) {
        answer("facebookFeedFriend", "facebookFeedFriend(" + argument(args[0]) + ")",
               [env] { Java_com_brevolt_g_quorvix_GameFacebook_RecvFeedFriend(env, nullptr); }, socialFailure);
    });

    m_vm.addStaticMethod(kActivity, "requestPurchase", kOneText, [this, env](const jvalue* args) {
        // Copied during the call, since the answer runs later, when the arguments may no longer be
        // valid.
        const std::string product = argument(args[0]);
        const auto send = [this, env, product](const jint code) {
            // A new string for each delivery, so a repeated purchase brings its own reference to
            // the same product.
            const jstring id = m_vm.newLocalString(product.c_str());
            Java_com_brevolt_g_quorvix_GameBilling_RecvPurchase(env, nullptr, code, id);
            m_vm.deleteLocalRef(id);
        };
        answer("requestPurchase", "requestPurchase(" + product + ")", [send] { send(kPurchaseMade); },
               [send](const SocialAnswer::Kind kind) {
                   send(kind == SocialAnswer::Kind::Cancel ? kPurchaseCancelled : kPurchaseFailed);
               });
    });

    m_vm.addStaticMethod(kActivity, "saveImgFromURL", kTwoTexts, [this, env](const jvalue* args) {
        const std::string fileName = argument(args[1]);
        // Runs when the answer is due, so the file appears only then. A success in the profile can
        // still report 0: with no download picture, an unfit name or a failed copy. The name is
        // checked before the copy, which joins it to the writable path.
        const auto stored = [this, env, fileName] {
            const bool ok = !m_profile.downloadPicture.empty() && isPlainFileName(fileName) &&
                            copyInto(m_profile.pathOf(m_profile.downloadPicture), fileName);
            if (!ok) {
                std::fprintf(stderr, "quorvix: the download %s stores nothing: it fails\n", fileName.c_str());
            }
            Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(env, nullptr, ok ? 1 : 0);
        };
        // The address is only noted, nothing is fetched from it. Cancel and error look alike to
        // the game: both report 0.
        answer("saveImgFromURL", "saveImgFromURL(" + argument(args[0]) + ", " + fileName + ")", stored,
               [env](SocialAnswer::Kind) { Java_com_brevolt_g_quorvix_Quorvix_RecvSaveImg(env, nullptr, 0); });
    });

    // Noted only, as the recording stand-in does: nothing comes back from these.
    const auto notedOnly = [this](const char* const method, const char* const signature, const int texts) {
        m_vm.addStaticMethod(kActivity, method, signature, [this, method, texts](const jvalue* args) {
            std::string noted = std::string(method) + "(";
            for (int i = 0; i < texts; ++i) {
                noted += (i > 0 ? ", " : "") + argument(args[i]);
            }
            // Goes to note instead of answer, so the call is listed in calls() but neither counted
            // nor queued.
            note(noted + ")");
        });
    };
    notedOnly("TrackView", kOneText, 1);
    notedOnly("TrackEvent", kTrackEvent, 3);
    notedOnly("TrackTransaction", kTrackTransaction, 4);
    notedOnly("openURL", kOneText, 1);
    notedOnly("sendMail", kThreeTexts, 3);
}

}  // namespace host
