/*
 * Provides the end screens' shared decoration effects and puts together the feed post for a boast.
 * The effects accept a null node, so callers can pass the result of a child lookup directly. The
 * post's description goes through FormatFields, which checks the table's text before using it as a
 * format.
 */
#include "Scenes/PlayScene/EndScreenActions.h"

#include <cstdio>
#include <vector>

#include "Engine/actions/Actions.h"
#include "Engine/scene/Node.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Services/CBridgeSettings.h"
#include "Services/CSocialFeedMessage.h"

namespace end_screen {

namespace {

constexpr int kFeedTitleTextID = 65;
constexpr const char* kFeedPictureName = "fbImg.png";

std::string FormatFields(const int textId, const std::vector<std::string>& fields)
{
    const char* const format = CSingleton<CTextManager>::GetSingleton()->GetText(textId);
    // The check string has one 's' per field, so two fields ask for "ss". A null text, a mismatch
    // or more than three fields leads to the joined form, and snprintf never sees an unchecked
    // format.
    if (format == nullptr || fields.size() > 3 ||
        !UTIL::IsFormatOf(format, std::string(fields.size(), 's'))) {
        GameLog("text %d is not a format of %zu texts", textId, fields.size());
        std::string joined;
        for (const std::string& field : fields) {
            joined += (joined.empty() ? "" : " ") + field;
        }
        return joined;
    }
    const char* const a = fields.size() > 0 ? fields[0].c_str() : "";
    const char* const b = fields.size() > 1 ? fields[1].c_str() : "";
    const char* const c = fields.size() > 2 ? fields[2].c_str() : "";
    // A longer result is cut to 1023 bytes and still terminated.
    char text[1024] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Our own table's format, checked above to take exactly these texts; extra arguments are never read.
    std::snprintf(text, sizeof(text), format, a, b, c);
#pragma GCC diagnostic pop
    return text;
}

}  // namespace

void TurnForever(engine::Node* const node)
{
    if (node == nullptr) {
        return;
    }
    node->stopActionByTag(kTurnActionTag);
    engine::Action* const turn =
        engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360.0f));
    turn->setTag(kTurnActionTag);
    node->runAction(turn);
}

// The opacity is left alone during the delay, so a node that should not show early has to be
// transparent beforehand.
void FadeInAfter(engine::Node* const node, const float delaySeconds, const float seconds)
{
    if (node == nullptr) {
        return;
    }
    node->runAction(
        engine::Sequence::create({engine::DelayTime::create(delaySeconds), engine::FadeIn::create(seconds)}));
}

CSocialFeedMessage* NewBoastFeed(const int kind, const std::string& friendId, const int descriptionTextId,
                                 const std::initializer_list<std::string> fields)
{
    auto* const feed = new CSocialFeedMessage(kind);
    feed->m_strFriendID = friendId;
    feed->m_strTitle = CSingleton<CTextManager>::GetSingleton()->GetText(kFeedTitleTextID);
    // Copied into a vector because FormatFields picks the fields by position.
    feed->m_strDescription = FormatFields(descriptionTextId, std::vector<std::string>(fields));
    feed->m_strLink = GetMakerSocialPage();
    feed->m_strPicture = GetFeedImageHost() + kFeedPictureName;
    return feed;
}

}  // namespace end_screen
