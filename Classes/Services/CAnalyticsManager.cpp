/*
 * Looks up numeric ids in name tables filled at construction and hands the names to an owned
 * tracker. Start puts the tracker in place and End removes it; calls outside that span are
 * dropped. A missing view or category name stops the call, while a missing action or label name
 * goes on as null.
 */
#include "Services/CAnalyticsManager.h"

#include <utility>

namespace {

// This range matches the keys of m_mapLabelName; a label for a new item needs both changed.
constexpr int kFirstLabelledItem = 1;
constexpr int kLastLabelledItem = 7;

// The name of an id, or null (none) when the table has no name for it.
const char* NameOf(const std::map<int, std::string>& names, const int id)
{
    // The returned pointer refers to the string inside the table, so it holds only while that
    // entry stays unchanged.
    const auto found = names.find(id);
    return found != names.end() ? found->second.c_str() : nullptr;
}

}  // namespace

CAnalyticsManager::CAnalyticsManager()
    : m_mapViewName{
          {eANALYTICS_VIEW_MENU, "메뉴"},
          {eANALYTICS_VIEW_POWERUP, "파워업"},
          {eANALYTICS_VIEW_GAMEPLAY, "게임플레이"},
          {eANALYTICS_VIEW_SETTING, "설정"},
          {eANALYTICS_VIEW_NEWS, "뉴스"},
          {eANALYTICS_VIEW_GIFT, "선물"},
          {eANALYTICS_VIEW_MESSAGEBOX, "메세지박스"},
          {eANALYTICS_VIEW_INVITE, "친구초대"},
          {eANALYTICS_VIEW_COINSHOP, "코인상점"},
          {eANALYTICS_VIEW_STARSHOP, "별상점"},
          {eANALYTICS_VIEW_GUEST_MENU, "손님메뉴"},
          {eANALYTICS_VIEW_GUEST_POWERUP, "손님파워업"},
          {eANALYTICS_VIEW_GUEST_GAMEPLAY, "손님게임플레이"},
      },
      m_mapCategoryName{
          {eANALYTICS_CATEGORY_ITEM_SELECT, "아이템선택"},
          {eANALYTICS_CATEGORY_GIFT_SELECT, "선물선택"},
          {eANALYTICS_CATEGORY_REVIEW, "리뷰"},
          {eANALYTICS_CATEGORY_BEST_BOAST, "베스트자랑"},
          {eANALYTICS_CATEGORY_RANKUP_BOAST, "랭크업자랑"},
          {eANALYTICS_CATEGORY_FRIEND_REQUEST, "친구요청"},
          {eANALYTICS_CATEGORY_FRIEND_INVITE, "친구초대"},
          {eANALYTICS_CATEGORY_STARSHOP_BUY, "별상점구매"},
          {eANALYTICS_CATEGORY_AUTO_EVENT, "자동이벤트"},
          {eANALYTICS_CATEGORY_NEWS_CLICK, "뉴스클릭"},
          {eANALYTICS_CATEGORY_GUEST_TO_LOGIN, "손님에서로그인으로"},
          {eANALYTICS_CATEGORY_LOGOUT, "로그아웃"},
      },
      m_mapActionName{
          {eANALYTICS_ACTION_SELECT, "선택"},
          {eANALYTICS_ACTION_BUY, "구매"},
          {eANALYTICS_ACTION_LEVELUP, "레벨업"},
      },
      m_mapLabelName{
          {1, "블랙홀"}, {2, "레이저"}, {3, "페인트"}, {4, "메테오"}, {5, "핵"}, {6, "시간"}, {7, "피버패스트"},
      }
{
}

void CAnalyticsManager::Start()
{
    // Checked here as well, so that no tracker is built just to be dropped by the other overload.
    if (!m_pAnalytics) {
        Start(std::make_unique<CAnalytics>());
    }
}

void CAnalyticsManager::Start(std::unique_ptr<CAnalytics> tracker)
{
    // The first tracker wins: a second one is destroyed with the parameter, without being started.
    // After End a new one is accepted.
    if (m_pAnalytics || !tracker) {
        return;
    }
    m_pAnalytics = std::move(tracker);
    m_pAnalytics->Start();
}

void CAnalyticsManager::End()
{
    m_pAnalytics.reset();
}

void CAnalyticsManager::TrackView(const int view)
{
    const char* const name = NameOf(m_mapViewName, view);
    if (m_pAnalytics && name != nullptr) {
        m_pAnalytics->TrackView(name);
    }
}

void CAnalyticsManager::TrackEvent(const int category, const int action, const char* const label,
                                   const int value)
{
    // Every caller passes a category of the table; an event without a category name would be meaningless
    // to the tracker, so it is not sent.
    const char* const categoryName = NameOf(m_mapCategoryName, category);
    if (!m_pAnalytics || categoryName == nullptr) {
        return;
    }
    m_pAnalytics->TrackEvent(categoryName, NameOf(m_mapActionName, action), label, value);
}

void CAnalyticsManager::TrackEvent(const int category, const int action, const int labelId, const int value)
{
    // An id without a name, such as 0, becomes a null label and the event is still sent. A literal
    // 0 as the label argument selects this overload, nullptr the text one.
    TrackEvent(category, action, NameOf(m_mapLabelName, labelId), value);
}

void CAnalyticsManager::TrackTransaction(const char* const item, const char* const productId,
                                         const char* const coins, const char* const shop, const float price)
{
    // The texts are passed on as given, with no table lookup.
    if (m_pAnalytics) {
        m_pAnalytics->TrackTransaction(item, productId, coins, shop, price);
    }
}

int CAnalyticsManager::GetEventActionNameFromItemID(const int itemId)
{
    // Item 3 gives label id 3, while item 8 gives 0, which has no entry in the label table and so
    // means no label.
    return itemId >= kFirstLabelledItem && itemId <= kLastLabelledItem ? itemId : 0;
}
