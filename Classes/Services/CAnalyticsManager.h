#pragma once

#include <map>
#include <memory>
#include <string>

#include "Services/CAnalytics.h"

// Turns the game's numeric analytics ids into the tracker's names and passes them on. Every call does
// nothing while no tracker exists (before Start and after End).
class CAnalyticsManager
{
public:
    enum eANALYTICS_VIEW
    {
        eANALYTICS_VIEW_MENU = 1,
        eANALYTICS_VIEW_POWERUP = 2,
        eANALYTICS_VIEW_GAMEPLAY = 3,
        eANALYTICS_VIEW_SETTING = 4,
        eANALYTICS_VIEW_NEWS = 5,
        eANALYTICS_VIEW_GIFT = 6,
        eANALYTICS_VIEW_MESSAGEBOX = 7,
        eANALYTICS_VIEW_INVITE = 8,
        eANALYTICS_VIEW_COINSHOP = 9,
        eANALYTICS_VIEW_STARSHOP = 10,
        eANALYTICS_VIEW_GUEST_MENU = 11,
        eANALYTICS_VIEW_GUEST_POWERUP = 12,
        eANALYTICS_VIEW_GUEST_GAMEPLAY = 13,
    };

    enum eANALYTICS_CATEGORY
    {
        eANALYTICS_CATEGORY_ITEM_SELECT = 1,
        eANALYTICS_CATEGORY_GIFT_SELECT = 2,
        eANALYTICS_CATEGORY_REVIEW = 3,
        eANALYTICS_CATEGORY_BEST_BOAST = 4,
        eANALYTICS_CATEGORY_RANKUP_BOAST = 5,
        eANALYTICS_CATEGORY_FRIEND_REQUEST = 6,
        eANALYTICS_CATEGORY_FRIEND_INVITE = 7,
        eANALYTICS_CATEGORY_STARSHOP_BUY = 8,
        eANALYTICS_CATEGORY_AUTO_EVENT = 9,
        eANALYTICS_CATEGORY_NEWS_CLICK = 10,
        eANALYTICS_CATEGORY_GUEST_TO_LOGIN = 11,
        eANALYTICS_CATEGORY_LOGOUT = 12,
    };

    enum eANALYTICS_ACTION
    {
        eANALYTICS_ACTION_SELECT = 1,
        eANALYTICS_ACTION_BUY = 2,
        eANALYTICS_ACTION_LEVELUP = 3,
    };

    // Fills the name tables; no tracker yet.
    CAnalyticsManager();
    virtual ~CAnalyticsManager() = default;
    CAnalyticsManager(const CAnalyticsManager&) = delete;
    CAnalyticsManager& operator=(const CAnalyticsManager&) = delete;

    // Creates the tracker and starts it; nothing when one exists.
    void Start();
    // The same with a given tracker, which is dropped when one exists already.
    void Start(std::unique_ptr<CAnalytics> tracker);
    // Deletes the tracker.
    void End();

    // A view id without a name sends nothing.
    void TrackView(int view);
    // An unknown category sends nothing; an unknown action and a null label go as none.
    void TrackEvent(int category, int action, const char* label, int value);
    // As above, with the label named by its id (none for an id without a name).
    void TrackEvent(int category, int action, int labelId, int value);
    void TrackTransaction(const char* item, const char* productId, const char* coins, const char* shop,
                          float price);

    // The label id of an item: the item id for items 1 to 7, 0 for every other id.
    static int GetEventActionNameFromItemID(int itemId);

private:
    std::unique_ptr<CAnalytics> m_pAnalytics;  // owned; null before Start and after End
    std::map<int, std::string> m_mapViewName;
    std::map<int, std::string> m_mapCategoryName;
    std::map<int, std::string> m_mapActionName;
    std::map<int, std::string> m_mapLabelName;  // by item id
};
