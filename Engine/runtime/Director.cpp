#include "Engine/runtime/Director.h"

#include "Engine/scene/Layer.h"

namespace engine {

// Placeholder bodies; the frame, fades and the view transform come next.
GLView* GLView::shared()
{
    static GLView* view = new GLView();
    return view;
}

void GLView::setFrameSize(const Size& pixels)
{
    m_frameSize = pixels;
}

void GLView::setDesignResolution(const Size& points, Fit /*fit*/)
{
    m_designSize = points;
    m_hasDesign = true;
}

float GLView::scale() const
{
    return 1.0f;
}

Rect GLView::viewportPixels() const
{
    return {};
}

Point GLView::surfaceToDesign(const Point& pixels) const
{
    return pixels;
}

bool GLView::isInsideDesignArea(const Point& /*pixels*/) const
{
    return true;
}

Director& Director::shared()
{
    static Director* director = new Director();
    return *director;
}

void Director::setGLView(GLView* view)
{
    m_view = view;
}

Size Director::windowSize() const
{
    if (m_view == nullptr) {
        return {};
    }
    return m_view->hasDesignResolution() ? m_view->designSize() : m_view->frameSize();
}

void Director::setGLDefaultValues()
{
    ++m_glDefaultsCount;
}

void Director::runWithScene(Scene* /*scene*/) {}
void Director::replaceSceneWithFade(Scene* /*scene*/, float /*durationSeconds*/, const Color3& /*color*/) {}
Scene* Director::runningScene() const
{
    return nullptr;
}
bool Director::isFading() const
{
    return false;
}
void Director::end()
{
    m_ended = true;
}
void Director::stepFrame(float /*dt*/) {}
void Director::addFrameHook(FramePhase /*phase*/, std::function<void(float)> /*hook*/) {}

}  // namespace engine
