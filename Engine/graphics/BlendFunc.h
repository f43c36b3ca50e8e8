#pragma once

namespace engine {

// The factors of the blend equation result = source * S + destination * D,
// the same pair for the colour and the alpha channels.
enum class BlendFactor
{
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc
{
    BlendFactor source = BlendFactor::SrcAlpha;
    BlendFactor destination = BlendFactor::OneMinusSrcAlpha;

    // Ordinary blending of straight-alpha pictures; every sprite starts with it.
    static constexpr BlendFunc alphaBlend() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    constexpr bool operator==(const BlendFunc& o) const
    {
        return source == o.source && destination == o.destination;
    }
};

// Which channels a draw may write.
struct ColorMask
{
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;

    static constexpr ColorMask all() { return {true, true, true, true}; }
    static constexpr ColorMask alphaOnly() { return {false, false, false, true}; }
    constexpr bool operator==(const ColorMask& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
};

}  // namespace engine
