#pragma once

// The tracker on the Java side: screen views, events and purchases, each handed over by name through the
// activity class's static methods "TrackView", "TrackEvent" and "TrackTransaction". A null text
// stands for "none" and goes over as the empty text.
//
// The operations are virtual so that a tracker can be put in its place (tests record what would be sent).
class CAnalytics
{
public:
    CAnalytics() = default;
    virtual ~CAnalytics() = default;
    CAnalytics(const CAnalytics&) = delete;
    CAnalytics& operator=(const CAnalytics&) = delete;

    virtual void Start();
    virtual void TrackView(const char* screenName);
    virtual void TrackEvent(const char* category, const char* action, const char* label, int value);
    virtual void TrackTransaction(const char* item, const char* productId, const char* coins,
                                  const char* shop, float price);
};
