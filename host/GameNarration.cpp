/*
 * Describes the running scene as one line of text after a frame and prints that line once it has
 * held still. afterFrame builds the text anew through describeScreen and compares it with the last
 * line said and with the one waiting, so all state between frames is those two strings, a frame
 * count and a start time.
 */
#include "host/GameNarration.h"

#include <cstdio>

#include "Engine/platform/WallClock.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"

namespace host {

namespace {

std::string labelText(const engine::BitmapFontLabel* const label)
{
    return label != nullptr ? label->string() : std::string("?");
}

}  // namespace

GameNarration::GameNarration(std::ostream& out, const std::int64_t clockStart)
    : m_out(out), m_clockStart(clockStart)
{
}

double GameNarration::sessionSeconds() const
{
    return static_cast<double>(engine::WallClock::shared().millisecondsSince1970() - m_clockStart * 1000) /
           1000.0;
}

std::string GameNarration::describeScreen() const
{
    const engine::Scene* const scene = engine::Director::shared().runningScene();
    if (scene == nullptr) {
        return "no running scene";
    }
    std::string layers;
    std::string coins;
    std::string score;
    // Hidden children are left out, and a later visible child with a score replaces an earlier
    // one's.
    for (const engine::Node* const child : scene->children()) {
        if (!child->isVisible()) {
            continue;
        }
        layers += (layers.empty() ? "" : ", ") + std::string(child->kindName());
        if (const auto* const topBar = dynamic_cast<const CTopInfoCBLayer*>(child)) {
            coins = labelText(topBar->m_pCoinLabel);
        } else if (const auto* const play = dynamic_cast<const CPlayLayer*>(child)) {
            score = labelText(play->m_pScoreLabel);
        } else if (const auto* const end = dynamic_cast<const CGameOverCBLayer*>(child)) {
            score = labelText(end->m_pScoreLabel);
        }
    }
    std::string line = std::string(scene->kindName()) + " (" + layers + ")";
    if (!score.empty()) {
        line += "; score " + score;
    }
    if (!coins.empty()) {
        line += "; coins " + coins;
    }
    return line;
}

void GameNarration::afterFrame()
{
    const std::string now = describeScreen();
    // A return to the line already said drops the waiting one, so a brief flicker prints nothing.
    if (now == m_said) {
        m_pending.clear();
        return;
    }
    if (now != m_pending) {
        m_pending = now;
        // The host moves the clock on after the frame: it still reads the frame's start.
        m_pendingSince = sessionSeconds();
        m_pendingFrames = 0;
    }
    // The frame that brings the change counts as the first, so the line comes on the 15th frame in
    // a row with the same text.
    if (++m_pendingFrames < kSettleFrames) {
        return;
    }
    // At 1000000.00 seconds the stamp takes 22 characters, which fits.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[screen] %.2f s ", m_pendingSince);
    m_out << stamp << m_pending << '\n';
    m_said = m_pending;
    m_pending.clear();
}

}  // namespace host
