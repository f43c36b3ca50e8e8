// Feeds arbitrary bytes to the game-server reply parser and the reply handlers, as the queue hands them
// a reply: the first byte picks the message kind it answers, the rest is the reply's text. The handlers
// write the player's files into a throw-away folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"
#include "Framework/CSingleton.h"
#include "Services/CFriendBombBestScoreServerRecvData.h"
#include "Services/CFriendBombPreBestScoreServerRecvData.h"
#include "Services/CFriendDBIDServerRecvData.h"
#include "Services/CFriendItemBestScoreServerRecvData.h"
#include "Services/CFriendItemPreBestScoreServerRecvData.h"
#include "Services/CLoginServerRecvData.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CUserDataManager.h"
#include "QuietLog.h"

namespace {

// The static initialiser runs on the first input only, so the whole process shares one folder and
// one player.
void SetUpOnce()
{
    static const bool done = [] {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string that outlives the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-fuzz-server-XXXXXX").string();
        const char* const made = ::mkdtemp(pattern.data());
        // If no folder could be made, the current one is used; both paths end in a slash.
        engine::FileUtils::shared().setWritablePath(made != nullptr ? std::string(made) + "/" : "./");
        CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
        user->m_strSaveName = "fb_me";
        user->m_MyInfo.strFBID = "fb_me";
        user->m_MyInfo.strDBID = "700";
        return true;
    }();
    (void)done;
}

// Three friends the chunks name, put back before every input.
void ResetFriends()
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (const char* const id : {"fA", "fB", "fC"}) {
        // The user manager lives as long as the process, so a friend is added only when missing
        // and the list does not grow with every input.
        if (user->GetPlayFriendInfoAtFBID(id) == nullptr) {
            CUserDataManager::stUserInfo info;
            info.strFBID = id;
            user->AddPlayFriendInfo(info);
        }
        // Done for friends already present too, since an earlier input may have changed the id.
        // "fA" gets "sfA", the same id that serverIds holds below.
        user->GetPlayFriendInfoAtFBID(id)->strDBID = std::string("s") + id;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    SetUpOnce();
    ResetFriends();
    // Gives kinds 1 to 12. The top bit also takes part in the remainder: 0x02 gives kind 3 as a
    // normal chunk, 0x82 (130) gives kind 11 as the last chunk. Both halves of the byte range
    // still reach all twelve kinds.
    const int kind = 1 + data[0] % 12;
    const bool lastChunk = (data[0] & 0x80) != 0;
    // A one-byte input leaves an empty reply, which is parsed like the others.
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);

    CServerParser parser;
    parser.ParsingData(reply);
    // Comes before any read of the parser, so a reply that does not answer the kind reaches the
    // getters and the handler as an error reply.
    if (!parser.AnswersKind(kind)) {
        parser.TreatAsErrorReply();
    }
    // What the handlers and the screens read.
    volatile std::size_t sink = parser.GetReplyPairs().size();
    // Reads each key up to and including the gift key, whether or not the reply holds it; a null
    // value is skipped before the number is read.
    for (int key = 0; key <= eSERVER_KEY_GIFT; ++key) {
        const char* const value = parser.GetData(key);
        sink = sink + (value != nullptr ? CServerParser::ReadNumber(value) & 1 : 0) +
               parser.GetDataList(key).size() + parser.GetDataListLength(key);
    }
    (void)sink;

    // Declared after the parser, so both are destroyed before it on return.
    std::unique_ptr<CServerMessage> message;
    std::unique_ptr<CBaseServerRecvData> handler;
    const int state = lastChunk ? CServerMessage::STATE_LAST_CHUNK : CServerMessage::STATE_NORMAL;
    // The DBID request names the friends by social id, the score requests by server id; both lists
    // match what ResetFriends stores.
    const std::vector<std::string> socialIds = {"fA", "fB", "fC"};
    const std::vector<std::string> serverIds = {"sfA", "sfB", "sfC"};
    // Each case pairs the message with the handler for its kind. The login message carries no
    // chunk state, so the top bit changes nothing there beyond the choice of kind.
    switch (kind) {
        case eMESSAGE_LOGIN:
            message = std::make_unique<CLogin_Message>("700", 0);
            handler = std::make_unique<CLoginServerRecvData>();
            break;
        case eMESSAGE_FRIEND_DBID:
            message = std::make_unique<CFriend_Message>(kind, socialIds, state);
            handler = std::make_unique<CFriendDBIDServerRecvData>();
            break;
        case eMESSAGE_FRIEND_ITEM_BEST_SCORE:
            message = std::make_unique<CFriend_Message>(kind, serverIds, state);
            handler = std::make_unique<CFriendItemBestScoreServerRecvData>();
            break;
        case eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE:
            message = std::make_unique<CFriend_Message>(kind, serverIds, state);
            handler = std::make_unique<CFriendItemPreBestScoreServerRecvData>();
            break;
        case eMESSAGE_FRIEND_BOMB_BEST_SCORE:
            message = std::make_unique<CFriend_Message>(kind, serverIds, state);
            handler = std::make_unique<CFriendBombBestScoreServerRecvData>();
            break;
        case eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE:
            message = std::make_unique<CFriend_Message>(kind, serverIds, state);
            handler = std::make_unique<CFriendBombPreBestScoreServerRecvData>();
            break;
        default:
            return 0;  // the other kinds have no handler: only the parser reads their replies
    }
    // The handler borrows both pointers for this call; the message stays owned here.
    handler->RecvData(message.get(), &parser);
    return 0;
}
