#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/social/FakeJavaVm.h"
#include "host/social/SocialProfile.h"

namespace host {

// The app's Java side as a social player's phone runs it: the activity class
// "com/brevolt/g/quorvix/Quorvix" with every static method the game calls, declared on the fake VM with
// the signatures a real VM holds. The social network's, store's and downloader's methods answer as the
// profile says, by calling the game's native entry points (GameFacebook's results, GameBilling's
// purchase result, the activity's image-download result) on the game thread, between frames, once the
// answer's delay has passed in simulated time. Analytics, web pages and mail are only noted.
//
// Photos: when a friend list (or the player's own profile) is answered, each person's photo file is
// stored in the writable folder as "<social id>.png", where the game looks for it; a missing file is
// noted and stores nothing, so the game shows its placeholder. An image download stores the profile's
// download picture under the asked name.
//
// Every call and every answer is one line on stderr, stamped with the simulated time.
class SocialStandIn
{
public:
    // `clockStartSeconds` is the session's start on the simulated clock, for the notes' times.
    SocialStandIn(SocialProfile profile, FakeJavaVm& vm, std::int64_t clockStartSeconds);

    // Hands every answer that is due by now to the game, in the order they fall due (then asked).
    void deliverDue();

    // The calls made so far, "facebookLogin", "requestPurchase(coin_1)", ..., in order.
    const std::vector<std::string>& calls() const { return m_calls; }

private:
    struct Pending
    {
        std::int64_t dueMs = 0;  // on the simulated clock
        std::uint64_t order = 0;
        std::string what;
        std::function<void()> deliver;
    };

    void declareMethods();
    // Notes the call and schedules its answer as the profile says; `success` and `failure` call the natives.
    void answer(const std::string& method, const std::string& noted, std::function<void()> success,
                std::function<void(SocialAnswer::Kind)> failure);
    void note(const std::string& noted);
    double sessionSeconds() const;
    void storePhoto(const SocialPerson& person) const;
    void sendPeople(int type, const std::vector<SocialPerson>& people);
    std::string argument(const jvalue& value) const;

    const SocialProfile m_profile;
    FakeJavaVm& m_vm;  // borrowed: outlives the stand-in
    const std::int64_t m_clockStartMs;
    std::map<std::string, std::size_t> m_callCounts;
    std::vector<Pending> m_pending;
    std::uint64_t m_nextOrder = 0;
    std::vector<std::string> m_calls;
};

}  // namespace host
