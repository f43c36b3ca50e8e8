/*
 * Hands several layers a plain node under the name of a member that needs another kind, then reads
 * the assert box this raises. Each table row drives one pass: clear the record of boxes, make the
 * layer, bind, and compare the single box's text with the start the row expects. What follows that
 * start must be digits and nothing else, so the test fixes the path and the function while the
 * line number may move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/scene/Node.h"
#include "Framework/CGameLayer.h"
#include "Scenes/MenuScene/SettingLayer/CSettingCBLayer.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"

namespace {

struct stBindingCase
{
    // Called inside the loop after the record is cleared, so a box raised while the layer is built
    // would count in its own case.
    std::function<CGameLayer*()> make;
    std::string member;
    // The start of the box's text: the file that binds the member and the binding function, named from the
    // repository's root whatever folder it was built in.
    std::string boxStart;
};

// Turns a layer type into a value the table can hold; no layer exists until the function is
// called. The result is autoreleased, so the caller has nothing to release.
template <class T>
std::function<CGameLayer*()> Make()
{
    return [] { return engine::createAutoreleased<T>(); };
}

// A node of the wrong kind for the member: the box names the file holding the binding and our binding
// function, then the line.
TEST(MemberBindingBox, NamesTheBindingFileFromTheRepositoryRootAndTheBindingFunction)
{
    const std::vector<stBindingCase> cases{
        {Make<CPlayBlitzCBLayer>(), "m_pScoreLabel",
         "Classes/Scenes/PlayScene/CPlayLayer.cpp function:bindMember line:"},
        {Make<CPlayBlitzCBLayer>(), "m_pTimeBar",
         "Classes/Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.cpp function:bindMember line:"},
        {Make<CPlayBombCBLayer>(), "m_pMenuCtrlBt",
         "Classes/Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.cpp function:bindMember line:"},
        {Make<CTopInfoCBLayer>(), "m_pCoinLabel",
         "Classes/Scenes/TopInfoLayer/CTopInfoCBLayer.cpp function:bindMember line:"},
        {Make<CPauseCBLayer>(), "m_pMenuCtrlBt",
         "Classes/Scenes/PlayScene/PauseLayer/CPauseCBLayer.cpp function:bindMember line:"},
        {Make<CGameOverCBLayer>(), "m_pScoreLabel",
         "Classes/Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.cpp function:bindMember line:"},
        {Make<CSettingCBLayer>(), "m_pVersionLabel",
         "Classes/Scenes/MenuScene/SettingLayer/CSettingCBLayer.cpp function:bindMember line:"},
    };
    for (const stBindingCase& c : cases) {
        engine::MessageBox::clearRecord();
        CGameLayer* const layer = c.make();
        engine::Node* const wrongKind = engine::Node::create();
        // The name is known, so the answer is true even for a wrong node; the mismatch shows in
        // the box alone.
        EXPECT_TRUE(layer->bindMember(layer, c.member, wrongKind)) << c.member;
        const std::vector<engine::MessageBox::Shown> boxes = engine::MessageBox::shown();
        ASSERT_EQ(boxes.size(), 1u) << c.boxStart;
        EXPECT_EQ(boxes[0].title, "Assert error");
        const std::string& text = boxes[0].text;
        // Searching backwards from position 0 can match only at the very start. A failure has to
        // end the test here, because substr throws when the text is shorter than boxStart.
        ASSERT_EQ(text.rfind(c.boxStart, 0), 0u) << text;
        const std::string line = text.substr(c.boxStart.size());
        EXPECT_FALSE(line.empty()) << text;
        // An empty string would pass this check as well, hence the separate one before it.
        EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << text;
    }
}

}  // namespace
