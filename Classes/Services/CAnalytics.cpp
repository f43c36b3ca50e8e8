#include "Services/CAnalytics.h"

// The static Java methods "TrackView", "TrackEvent" and "TrackTransaction" of the activity class are
// called from here once the bridge to Java exists; until then nothing leaves the process.

void CAnalytics::Start() {}

void CAnalytics::TrackView(const char* /*screenName*/) {}

void CAnalytics::TrackEvent(const char* /*category*/, const char* /*action*/, const char* /*label*/,
                            const int /*value*/)
{
}

void CAnalytics::TrackTransaction(const char* /*item*/, const char* /*productId*/, const char* /*coins*/,
                                  const char* /*shop*/, const float /*price*/)
{
}
