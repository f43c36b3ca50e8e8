#include "host/window/GameWindow.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "host/SessionRecorder.h"

namespace host {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

double secondsBetween(const std::chrono::steady_clock::time_point from,
                      const std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Surface pixels to the hundredth: a recording reads "160.25", not a float's last digits.
float hundredths(const double value)
{
    return static_cast<float>(std::round(value * 100.0) / 100.0);
}

bool isBackKey(const SDL_Keycode key)
{
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

bool isMenuKey(const SDL_Keycode key)
{
    return key == SDLK_F1 || key == SDLK_m || key == SDLK_MENU;
}

}  // namespace

GameWindow::GameWindow(const int surfaceWidth, const int surfaceHeight, const double speed)
    : m_surfaceWidth(surfaceWidth), m_surfaceHeight(surfaceHeight), m_speed(speed)
{
}

GameWindow::~GameWindow()
{
    if (m_texture != nullptr) {
        SDL_DestroyTexture(m_texture);
    }
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    // SDL_Quit is left out: it unloads the X libraries SDL loaded, whose one-off allocations a leak
    // check then cannot name. The display closes with the process.
}

bool GameWindow::open(std::string& error)
{
    SDL_SetMainReady();
    // The game pauses itself when the app leaves the screen; the screensaver may do as it likes.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Without a desktop SDL would fall back to drivers that show nothing to anyone (a bare console, an
    // off-screen buffer); only a driver asked for by name (SDL_VIDEODRIVER) is taken then.
    const char* const named = std::getenv("SDL_VIDEODRIVER");
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!desktop && (named == nullptr || *named == '\0')) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it on a "
                "desktop, or under a virtual display (xvfb-run)";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() +
                "); run it on a desktop, or under a virtual display (xvfb-run)";
        return false;
    }

    // Scaled down, never up, to fit the display's usable area; the surface keeps its own size.
    double scale = 1.0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0, static_cast<double>(usable.w) / m_surfaceWidth,
                          static_cast<double>(usable.h) / m_surfaceHeight});
    }
    m_windowWidth = std::max(1, static_cast<int>(std::floor(m_surfaceWidth * scale)));
    m_windowHeight = std::max(1, static_cast<int>(std::floor(m_surfaceHeight * scale)));
    m_window = SDL_CreateWindow("Quorvix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_windowWidth,
                                m_windowHeight, SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    // The frames are paced here, not by the display's refresh. One copy of the frame a slot needs no
    // graphics card: the software renderer (SDL_RENDER_DRIVER chooses another) behaves the same on every
    // desktop and on a virtual display.
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer == nullptr) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return false;
    }
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  m_surfaceWidth, m_surfaceHeight);
    if (m_texture == nullptr) {
        error = std::string("cannot make the window's texture (") + SDL_GetError() + ")";
        return false;
    }
    // A phone's screen shows no alpha: the frame's pixels are copied, not blended.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
    return true;
}

bool GameWindow::toSurface(const int windowX, const int windowY, float& x, float& y) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The surface is shown whole and centred, keeping its shape (bars where the window's differs).
    const double scale = std::min(static_cast<double>(width) / m_surfaceWidth,
                                  static_cast<double>(height) / m_surfaceHeight);
    const double left = (width - m_surfaceWidth * scale) / 2.0;
    const double top = (height - m_surfaceHeight * scale) / 2.0;
    const double sx = (windowX - left) / scale;
    const double sy = (windowY - top) / scale;
    const bool inside = sx >= 0.0 && sy >= 0.0 && sx < m_surfaceWidth && sy < m_surfaceHeight;
    // A finger that slides off the screen stays on its edge.
    x = hundredths(std::clamp(sx, 0.0, static_cast<double>(m_surfaceWidth)));
    y = hundredths(std::clamp(sy, 0.0, static_cast<double>(m_surfaceHeight)));
    return inside;
}

void GameWindow::poll(const std::int64_t frame, std::vector<ScriptEvent>& events)
{
    if (!m_started) {
        m_started = true;
        m_slotStart = Clock::now();
        m_deadline = m_slotStart;
    }
    const double stamp = recordedFrameStart(frame);
    const auto add = [&](const ScriptAction action, const float x = 0.0f, const float y = 0.0f) {
        // Moves within one slot reach the game as one, the last.
        if (action == ScriptAction::Move && !events.empty() && events.back().action == ScriptAction::Move) {
            events.back().x = x;
            events.back().y = y;
            return;
        }
        events.push_back(ScriptEvent{stamp, action, x, y});
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                if (!m_quitSent) {
                    m_quitSent = true;
                    add(ScriptAction::Quit);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        m_focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        m_focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        m_minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        m_minimised = false;
                        break;
                    default:
                        break;
                }
                if ((m_minimised || !m_focused) != m_away) {
                    m_away = !m_away;
                    add(m_away ? ScriptAction::Background : ScriptAction::Foreground);
                }
                break;
            case SDL_MOUSEBUTTONDOWN: {
                // One finger: a second button while one is down is ignored.
                if (m_button != 0 || event.button.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                m_button = event.button.button;
                float x = 0.0f;
                float y = 0.0f;
                m_touching = toSurface(event.button.x, event.button.y, x, y);
                if (m_touching) {
                    add(ScriptAction::Touch, x, y);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (m_touching && event.motion.which != SDL_TOUCH_MOUSEID) {
                    float x = 0.0f;
                    float y = 0.0f;
                    toSurface(event.motion.x, event.motion.y, x, y);
                    add(ScriptAction::Move, x, y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == m_button && event.button.which != SDL_TOUCH_MOUSEID) {
                    if (m_touching) {
                        float x = 0.0f;
                        float y = 0.0f;
                        toSurface(event.button.x, event.button.y, x, y);
                        add(ScriptAction::Release, x, y);
                    }
                    m_button = 0;
                    m_touching = false;
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat != 0) {
                    break;
                }
                if (isBackKey(event.key.keysym.sym)) {
                    add(ScriptAction::Back);
                } else if (isMenuKey(event.key.keysym.sym)) {
                    add(ScriptAction::Menu);
                }
                break;
            default:
                break;
        }
    }
}

void GameWindow::present()
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    const double scale = std::min(static_cast<double>(width) / m_surfaceWidth,
                                  static_cast<double>(height) / m_surfaceHeight);
    const SDL_Rect shown{static_cast<int>(std::lround((width - m_surfaceWidth * scale) / 2.0)),
                         static_cast<int>(std::lround((height - m_surfaceHeight * scale) / 2.0)),
                         static_cast<int>(std::lround(m_surfaceWidth * scale)),
                         static_cast<int>(std::lround(m_surfaceHeight * scale))};
    SDL_RenderClear(m_renderer);
    if (m_hasFrame) {
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &shown);
    }
    SDL_RenderPresent(m_renderer);
}

void GameWindow::afterFrame(const std::int64_t frame, const bool stepped)
{
    const Clock::time_point steppedAt = Clock::now();
    Clock::time_point drawnAt = steppedAt;
    // A frame of the background (no step, nothing changed) and a minimised window show nothing new.
    const bool shown = stepped && !m_minimised;
    if (shown) {
        if (!engine::Director::shared().drawFrame(m_surface)) {
            m_surface.resize(m_surfaceWidth, m_surfaceHeight);
            std::fill(m_surface.rgba.begin(), m_surface.rgba.end(), std::uint8_t{0});
        }
        drawnAt = Clock::now();
        if (m_surface.widthPx == m_surfaceWidth && m_surface.heightPx == m_surfaceHeight) {
            SDL_UpdateTexture(m_texture, nullptr, m_surface.rgba.data(), m_surfaceWidth * 4);
            m_hasFrame = true;
        }
        present();
        ++m_shown;
    } else {
        present();
    }
    const Clock::time_point presentedAt = Clock::now();

    const double work = secondsBetween(m_slotStart, presentedAt);
    if (shown) {
        m_stepTotal += secondsBetween(m_slotStart, steppedAt);
        m_drawTotal += secondsBetween(steppedAt, drawnAt);
        m_presentTotal += secondsBetween(drawnAt, presentedAt);
    }
    if (shown && work > m_heaviestSeconds) {
        m_heaviestSeconds = work;
        m_heaviestFrame = frame;
        m_heaviestStep = secondsBetween(m_slotStart, steppedAt);
        m_heaviestDraw = secondsBetween(steppedAt, drawnAt);
        m_heaviestPresent = secondsBetween(drawnAt, presentedAt);
        const engine::Scene* const scene = engine::Director::shared().runningScene();
        m_heaviestScene = scene != nullptr ? scene->kindName() : "no scene";
    }

    if (m_speed > 0.0) {
        m_deadline += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds / m_speed));
        const Clock::time_point now = Clock::now();
        if (now > m_deadline) {
            // Late: the next slot gets its whole budget rather than rushing to catch up (the simulated
            // time runs by frames; only the real time slips).
            ++m_late;
            m_deadline = now;
        } else {
            std::this_thread::sleep_until(m_deadline);
        }
    }
    m_slotStart = Clock::now();
}

std::string GameWindow::summary() const
{
    char line[400];
    const double perFrame = 1000.0 / static_cast<double>(std::max<std::int64_t>(1, m_shown));
    if (m_heaviestSeconds < 0.0) {
        std::snprintf(line, sizeof line, "window: %lld frame(s) shown, %lld late", static_cast<long long>(m_shown),
                      static_cast<long long>(m_late));
        return line;
    }
    std::snprintf(line, sizeof line,
                  "window: %lld frame(s) shown, %lld late, heaviest frame %lld at %.3f s: %.1f ms "
                  "(step %.1f, draw %.1f, present %.1f) in %s; mean %.1f ms (step %.1f, draw %.1f, present %.1f)",
                  static_cast<long long>(m_shown), static_cast<long long>(m_late),
                  static_cast<long long>(m_heaviestFrame), static_cast<double>(m_heaviestFrame) * kFrameSeconds,
                  m_heaviestSeconds * 1000.0, m_heaviestStep * 1000.0, m_heaviestDraw * 1000.0,
                  m_heaviestPresent * 1000.0, m_heaviestScene.c_str(),
                  (m_stepTotal + m_drawTotal + m_presentTotal) * perFrame, m_stepTotal * perFrame,
                  m_drawTotal * perFrame, m_presentTotal * perFrame);
    return line;
}

}  // namespace host
