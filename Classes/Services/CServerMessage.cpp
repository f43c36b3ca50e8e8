/*
 * Maps a message kind to the command name that goes behind the server's base address, and
 * separates the kinds that are expanded first from those sent themselves.
 */
#include "Services/CServerMessage.h"

const char* CServerMessage::GetCommand(const int type)
{
    switch (type) {
        case eMESSAGE_LOGIN:
            return "login_user";
        case eMESSAGE_FRIEND_DBID:
            return "get_fr_dbid";
        case eMESSAGE_FRIEND_ITEM_BEST_SCORE:
            return "get_fr_bestscore";
        case eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE:
            return "get_fr_pre_bestscore";
        case eMESSAGE_FRIEND_BOMB_BEST_SCORE:
            return "get_fr_Bombbestscore";
        case eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE:
            return "get_fr_pre_Bombbestscore";
        case eMESSAGE_ITEM_BEST_SCORE:
            return "post_bestscore";
        case eMESSAGE_CHECK_TOUR:
            return "check_tournament";
        case eMESSAGE_POST_GIFT:
            return "post_gift";
        // Both gift kinds share this command; the type pair in the body, 0 or 1, tells them apart.
        case eMESSAGE_GET_GIFT:
        case eMESSAGE_RECEIVE_ALL_GIFT:
            return "get_gift";
        case eMESSAGE_POST_LEVEL:
            return "post_lv";
        default:
            return nullptr;
    }
}

// A range test, so the five automatic kinds must keep consecutive values.
bool CServerMessage::IsAutoFriendQuery(const int type)
{
    return type >= eMESSAGE_FRIEND_DBID_AUTO && type <= eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE_AUTO;
}
