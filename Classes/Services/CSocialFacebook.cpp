#include "Services/CSocialFacebook.h"

#include <string>

#include "Engine/graphics/Image.h"
#include "Engine/graphics/Texture.h"
#include "Engine/platform/FileUtils.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialFeedMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "Services/PlatformBridges.h"

namespace {

using engine::JavaArg;

constexpr const char* kNoArguments = "()V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFiveTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSixTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;)V";

// The Java call of one request. False when the call could not be made; true also for the kinds that
// call nothing.
bool CallJava(const CSocialMessage& message)
{
    switch (message.m_nType) {
        case eSOCIAL_MESSAGE_LOGIN:
            return CallGameActivityMethod("facebookLogin", kNoArguments, {});
        case eSOCIAL_MESSAGE_LOGOUT:
            return CallGameActivityMethod("facebookLogout", kNoArguments, {});
        case eSOCIAL_MESSAGE_ME:
            return CallGameActivityMethod("facebookGraphMe", kNoArguments, {});
        case eSOCIAL_MESSAGE_FRINED_NOT_PLAYING:
            return CallGameActivityMethod("facebookFriendsNotUsing", kNoArguments, {});
        case eSOCIAL_MESSAGE_FRINED_PLAYING:
            return CallGameActivityMethod("facebookFriendsUsing", kNoArguments, {});
        case eSOCIAL_MESSAGE_INVITE_FRIEND: {
            // The hub passes only messages that fit their kind.
            const auto& invite = static_cast<const CSocialDefalutMessage&>(message);
            return CallGameActivityMethod(
                "facebookRequestFriend", kTwoTexts,
                {JavaArg::text(invite.m_strID.c_str()), JavaArg::text(invite.m_strText.c_str())});
        }
        case eSOCIAL_MESSAGE_FEED: {
            const auto& feed = static_cast<const CSocialFeedMessage&>(message);
            return CallGameActivityMethod(
                "facebookFeed", kFiveTexts,
                {JavaArg::text(feed.m_strTitle.c_str()), JavaArg::text(feed.m_strDescription.c_str()),
                 JavaArg::text(feed.m_strCaption.c_str()), JavaArg::text(feed.m_strLink.c_str()),
                 JavaArg::text(feed.m_strPicture.c_str())});
        }
        case eSOCIAL_MESSAGE_FEED_FRIEND: {
            const auto& feed = static_cast<const CSocialFeedMessage&>(message);
            return CallGameActivityMethod(
                "facebookFeedFriend", kSixTexts,
                {JavaArg::text(feed.m_strFriendID.c_str()), JavaArg::text(feed.m_strTitle.c_str()),
                 JavaArg::text(feed.m_strDescription.c_str()), JavaArg::text(feed.m_strCaption.c_str()),
                 JavaArg::text(feed.m_strLink.c_str()), JavaArg::text(feed.m_strPicture.c_str())});
        }
        default:
            return true;
    }
}

}  // namespace

CSocialFacebook::~CSocialFacebook() = default;

void CSocialFacebook::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr || CallJava(*message)) {
        return;
    }
    // CallGameActivityMethod has logged the method; the answer stands in for the one Java will never give.
    const int answer =
        message->m_nType == eSOCIAL_MESSAGE_LOGOUT ? eSOCIAL_MESSAGE_LOGOUT : eSOCIAL_MESSAGE_ERROR;
    CSingleton<CSocialManager>::GetSingleton()->RecvSocialMessage(new CSocialMessage(answer));
}

void CSocialFacebook::HandleDidBecomeActive() {}

bool CSocialFacebook::HandleOpenURL(const char* /*url*/)
{
    return true;
}

engine::Texture* CSocialFacebook::GetTexture(const char* const socialId)
{
    const std::string id = socialId != nullptr ? socialId : "";
    // A safe save name has no '/', does not start with '.' and is short, so the path stays a file of the
    // writable directory whatever the Java side sends as an id.
    if (id.empty() || CUserDataManager::GetSaveNameOfSocialId(id) != id) {
        GameLog("no photo for an unsafe social id of %zu bytes", id.size());
        return engine::Texture::create(std::nullopt);
    }
    const std::string path = engine::FileUtils::shared().writablePath() + id + ".png";
    return engine::Texture::create(engine::Image::loadPng(path));
}
