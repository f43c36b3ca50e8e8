#include <gtest/gtest.h>

#include <string>

#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Director.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "engine/GraphicsTestSupport.h"

namespace {

using engine::Color4;
using graphics_test::rowWithAlphas;
using graphics_test::solid;
using graphics_test::textureOf;

constexpr Color4 kClear{0, 0, 0, 0};
constexpr Color4 kBar{0, 200, 0, 255};

// An 8 x 2 window. The bar, 4 x 1 of opaque green, and the mask, 4 x 1 with alphas 255, 128, 0, 255,
// both stand with their lower-left corner at window pixel (2, 0), so they cover pixels 2 to 5 of the
// bottom row; the mask erases where it is opaque: alpha := bar alpha x (1 - mask alpha).
class MaskNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::GLView* const view = engine::GLView::shared();
        view->setFrameSize({8, 2});
        view->setDesignResolution({8, 2}, engine::GLView::Fit::ShowAll);
        engine::Director::shared().setGLView(view);
        engine::MessageBox::clearRecord();

        m_pBar = Corner(engine::Sprite::createWithTexture(textureOf(4, 1, solid(4, 1, kBar))));
        m_pMask = Corner(
            engine::Sprite::createWithTexture(textureOf(4, 1, rowWithAlphas({0, 0, 0}, {255, 128, 0, 255}))));
        m_pNode = CMaskNode::createMaskForObject(m_pBar, m_pMask);
        ASSERT_NE(m_pNode, nullptr);
    }

    static engine::Sprite* Corner(engine::Sprite* const sprite)
    {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(2, 0);
        return sprite;
    }

    // The bottom row of the target, pixels 0 to 7.
    std::vector<Color4> BottomRow() const
    {
        std::vector<Color4> row;
        for (int x = 0; x < 8; ++x) {
            row.push_back(m_pNode->getMasked()->readPixel(x, 0));
        }
        return row;
    }

    engine::Sprite* m_pBar = nullptr;   // autoreleased, kept by the mask node
    engine::Sprite* m_pMask = nullptr;  // autoreleased, kept by the mask node
    CMaskNode* m_pNode = nullptr;       // autoreleased
};

TEST_F(MaskNodeTest, TheTargetCoversTheWindowFromItsCentre)
{
    engine::RenderTarget* const target = m_pNode->getMasked();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->parent(), m_pNode);
    EXPECT_EQ(target->widthPx(), 8);
    EXPECT_EQ(target->heightPx(), 2);
    EXPECT_EQ(target->position(), engine::Point(4, 1));
    EXPECT_EQ(m_pBar->parent(), nullptr);
    EXPECT_EQ(m_pMask->parent(), nullptr);
}

// A bar at full scale shows exactly outside the mask's opaque pixels; a mask alpha of 128 leaves
// 255 x (1 - 128/255) = 127; the colour stays where the alpha went.
TEST_F(MaskNodeTest, FullBarShowsOutsideTheOpaqueMaskAndHalvesUnderAHalfTransparentPixel)
{
    m_pNode->update();
    const std::vector<Color4> expected = {kClear, kClear,         {0, 200, 0, 0}, {0, 200, 0, 127},
                                          kBar,   {0, 200, 0, 0}, kClear,         kClear};
    EXPECT_EQ(BottomRow(), expected);
    EXPECT_EQ(m_pNode->getMasked()->readPixel(3, 1), kClear);
}

TEST_F(MaskNodeTest, BarScaledToZeroShowsNothing)
{
    m_pBar->setScaleX(0.0f);
    m_pNode->update();
    EXPECT_EQ(BottomRow(), std::vector<Color4>(8, kClear));
}

// The full bar first, then half of it (pixels 2 and 3): update() clears what the longer bar left at
// pixel 4, mask() alone keeps it.
TEST_F(MaskNodeTest, UpdateClearsTheOldLengthAndMaskAloneKeepsIt)
{
    m_pNode->mask();
    m_pBar->setScaleX(0.5f);
    m_pNode->mask();
    EXPECT_EQ(m_pNode->getMasked()->readPixel(4, 0), kBar);
    EXPECT_EQ(m_pNode->getMasked()->readPixel(3, 0), (Color4{0, 200, 0, 127}));

    m_pNode->update();
    EXPECT_EQ(m_pNode->getMasked()->readPixel(4, 0), kClear);
    EXPECT_EQ(m_pNode->getMasked()->readPixel(3, 0), (Color4{0, 200, 0, 127}));
}

TEST_F(MaskNodeTest, NullObjectOrMaskShowsTheAssertBoxAndGivesNone)
{
    EXPECT_EQ(CMaskNode::createMaskForObject(nullptr, m_pMask), nullptr);
    EXPECT_EQ(CMaskNode::createMaskForObject(m_pBar, nullptr), nullptr);
    const auto boxes = engine::MessageBox::shown();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.title, "Assert error");
        EXPECT_NE(box.text.find("initWithObject"), std::string::npos) << box.text;
    }
}

}  // namespace
