#pragma once

// A bare scene for one menu screen at a time: the layer is read from its scene file through its own
// loader at the tag the menu gives it, starts disabled as in the menu, and the scene keeps a real view
// history whose views switch the screen under test on and off. Around it: the recording Java bridge, a
// recording analytics tracker, the billing manager's packs, the game's log captured.

#include <memory>
#include <string>
#include <vector>

#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameScene.h"
#include "scenes/support/ScreenTest.h"

class CGameLayer;

namespace screens_test {
std::vector<std::string>& MenuScreenTestAnalytics();
// Empties that record and puts in place a tracker that writes every view and event into it, as
// "view <name>" and "event <category>|<action>|<label>|<value>".
void RecordMenuScreenAnalytics();
}

namespace screens_test {

// Shows the screen under test in its view (and view 17 over another, as the news does); every other view
// switches it off. It records the views it was asked for.
class CBareMenuScene : public CGameScene
{
public:
    void ViewLayerImpl(int viewId) override;

    int m_nScreenTag = 0;
    int m_nScreenView = 0;
    std::vector<int> m_vecViews;
};

class MenuScreenTest : public ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads "ccb/" + file with a fresh library holding the loader under `className`; the layer gets the
    // tag and starts disabled; `view` is the view that enables it.
    template <class Loader>
    CGameLayer* Load(const std::string& file, const char* className, const int tag, const int view)
    {
        engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
        engine::NodeLoader* const loader = new Loader();
        library->registerLoader(className, loader);
        loader->release();
        return Place(m_pScene->CreateNode(library, file, 15, tag, false), tag, view);
    }

    // Points the resource root at a copy of the game's resources with one scene file replaced.
    void UseSceneFileText(const std::string& file, const std::string& text);

    // The text of the popup on screen, "" when none.
    std::string PopupText() const;
    // Lets the popup's opening end, then taps its OK (a question's or a notice's) or a question's Cancel.
    void TapPopupOK();
    void TapPopupCancel();
    bool OverlayShown() const;

    // The Java calls of a method, each as "arg | arg ...".
    static std::vector<std::string> JavaCalls(const std::string& method);
    static std::vector<std::string>& Analytics();
    static bool LogHolds(const std::string& text);
    // The music and effects the audio stand-in was asked to play since the last clear, by file name
    // ("effect SE_RankUp", "music BGM_Menu001").
    static std::vector<std::string> PlayedFiles();

    CBareMenuScene* m_pScene = nullptr;  // kept by the director

private:
    CGameLayer* Place(CGameLayer* layer, int tag, int view);
};

}  // namespace screens_test
