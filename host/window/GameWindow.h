#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/graphics/Surface.h"
#include "host/SessionScript.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

// The desktop's part of the window host: one window showing the surface (scaled down to fit the
// display, the surface's pixels still the ones the session uses), the mouse as the one finger, the keys
// as the phone's, and the frames paced to real time.
//
// Each frame slot: poll() turns what the window received since the last slot into the session's events;
// the session delivers them and steps the frame; afterFrame() draws it (Director::drawFrame), shows it
// and waits until the slot's time has passed.
class GameWindow
{
public:
    // `speed` scales real time: 1 paces 60 frames a second; 0 runs as fast as the machine goes.
    GameWindow(int surfaceWidth, int surfaceHeight, double speed);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with a message when no window can be had (no display).
    bool open(std::string& error);

    void poll(std::int64_t frame, std::vector<ScriptEvent>& events);
    void afterFrame(std::int64_t frame, bool stepped);

    // "window: 612 frame(s) shown, 0 late, heaviest frame 31 at 0.517 s: 9.1 ms (step 6.0, draw 2.8,
    // present 0.3) in CLogoScene; mean 4.2 ms (step 0.9, draw 2.9, present 0.4)"
    std::string summary() const;

    // The pixels the window shows now (the last frame drawn and uploaded), or null before the first.
    const engine::Surface* shownFrame() const { return m_hasFrame ? &m_surface : nullptr; }

    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }

private:
    using Clock = std::chrono::steady_clock;

    // The window pixel's point on the surface; false when it lies outside the shown surface.
    bool toSurface(int windowX, int windowY, float& x, float& y) const;
    void present();

    const int m_surfaceWidth;
    const int m_surfaceHeight;
    const double m_speed;
    SDL_Window* m_window = nullptr;      // owned
    SDL_Renderer* m_renderer = nullptr;  // owned
    SDL_Texture* m_texture = nullptr;    // owned
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    engine::Surface m_surface;
    bool m_hasFrame = false;  // the texture holds a drawn frame

    // The finger: the mouse button that went down first, until it comes up.
    std::uint8_t m_button = 0;
    bool m_touching = false;  // that press began on the surface
    // Away: minimised, or the focus went elsewhere (the app's background).
    bool m_minimised = false;
    bool m_focused = true;
    bool m_away = false;
    bool m_quitSent = false;

    // Timing of the slot under way.
    Clock::time_point m_slotStart;
    Clock::time_point m_deadline;
    bool m_started = false;
    std::int64_t m_shown = 0;
    std::int64_t m_late = 0;
    double m_heaviestSeconds = -1.0;
    std::int64_t m_heaviestFrame = 0;
    double m_heaviestStep = 0.0;
    double m_heaviestDraw = 0.0;
    double m_heaviestPresent = 0.0;
    std::string m_heaviestScene;
    // Sums over the shown frames, for their means.
    double m_stepTotal = 0.0;
    double m_drawTotal = 0.0;
    double m_presentTotal = 0.0;
};

}  // namespace host
