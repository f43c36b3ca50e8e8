/*
 * Packs named pictures into one sheet of fixed width and writes the property list that tells where
 * each one lies. Each accepted picture triggers a new layout of the whole sheet, which sets the
 * frame positions and the sheet height. The image and the property list both read those same
 * positions, so they agree only when both are taken after the last add.
 */
#include "tools/content_generator/AtlasSheet.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <utility>

namespace content {

namespace {

// Escapes text for use between tags, where quotes need no escaping. Working in one pass over the
// input keeps the & of an inserted entity from being escaped again: a<b&c becomes a&lt;b&amp;c.
std::string xmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string pair(const int a, const int b)
{
    // Appended piece by piece: the chained operator+ trips a false -Wrestrict of GCC 12 at -O3.
    std::string text = "{";
    text.append(std::to_string(a)).append(",").append(std::to_string(b)).append("}");
    return text;
}

}  // namespace

AtlasSheet::AtlasSheet(std::string name, const int widthPx) : m_name(std::move(name)), m_widthPx(widthPx) {}

// The first picture under a name wins, and a later one with the same name is dropped silently. A
// picture too wide for the sheet is reported on stderr and left out, so callers that must know can
// ask has() afterwards.
void AtlasSheet::add(const std::string& frameName, const Canvas& picture)
{
    if (has(frameName)) {
        return;
    }
    // The same bound as the wrap test in pack(), with a gap on both sides. It guarantees that
    // every stored frame fits on an empty shelf.
    if (picture.widthPx() + 2 * kGapPx > m_widthPx) {
        std::fprintf(stderr, "content_generator: frame %s is wider than sheet %s\n", frameName.c_str(),
                     m_name.c_str());
        return;
    }
    m_frames.push_back(Frame{frameName, picture});
    pack();
}

bool AtlasSheet::has(const std::string& frameName) const
{
    return std::any_of(m_frames.begin(), m_frames.end(),
                       [&frameName](const Frame& f) { return f.name == frameName; });
}

std::vector<std::string> AtlasSheet::frameNames() const
{
    std::vector<std::string> names;
    names.reserve(m_frames.size());
    for (const Frame& f : m_frames) {
        names.push_back(f.name);
    }
    return names;
}

// Places the frames on shelves from left to right, tallest first, so that little height is lost on
// a shelf. For example, with width 64 and a gap of 2, pictures of 30x20, 30x10 and 10x10 go to
// (2,2), (2,24) and (34,24): the second would need 34+30+2=66, so it opens a new shelf at 2+20+2.
// The sheet height becomes 24+10+2=36.
void AtlasSheet::pack()
{
    // Sorts indices, not the frames, so m_frames keeps the order of adding for frameNames() and
    // the property list. The stable sort keeps equal heights in that order too, which makes the
    // layout repeatable.
    std::vector<std::size_t> order(m_frames.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](const std::size_t a, const std::size_t b) {
        return m_frames[a].picture.heightPx() > m_frames[b].picture.heightPx();
    });
    int x = kGapPx;
    int y = kGapPx;
    int shelfHeight = 0;
    for (const std::size_t i : order) {
        Frame& f = m_frames[i];
        if (x + f.picture.widthPx() + kGapPx > m_widthPx) {
            x = kGapPx;
            y += shelfHeight + kGapPx;
            shelfHeight = 0;
        }
        f.x = x;
        f.y = y;
        x += f.picture.widthPx() + kGapPx;
        shelfHeight = std::max(shelfHeight, f.picture.heightPx());
    }
    // y is the top of the last shelf, so its height and a closing gap are still to be added.
    m_heightPx = y + shelfHeight + kGapPx;
}

Canvas AtlasSheet::image() const
{
    Canvas canvas(m_widthPx, m_heightPx);
    for (const Frame& f : m_frames) {
        canvas.paste(f.picture, f.x, f.y);
    }
    return canvas;
}

std::string AtlasSheet::plistText() const
{
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "    <key>frames</key>\n"
        "    <dict>\n";
    for (const Frame& f : m_frames) {
        const int w = f.picture.widthPx();
        const int h = f.picture.heightPx();
        s += "        <key>" + xmlEscaped(f.name) + "</key>\n";
        s += "        <dict>\n";
        // The outer braces wrap two pairs, giving {{x,y},{w,h}}.
        s += "            <key>frame</key><string>{" + pair(f.x, f.y) + "," + pair(w, h) + "}</string>\n";
        // Pictures are pasted whole and upright, so the offset is zero, the source size equals the
        // frame size and rotated is false.
        s += "            <key>offset</key><string>{0,0}</string>\n";
        s += "            <key>sourceSize</key><string>" + pair(w, h) + "</string>\n";
        s += "            <key>rotated</key><false/>\n";
        s += "        </dict>\n";
    }
    s += "    </dict>\n"
         "    <key>metadata</key>\n"
         "    <dict>\n"
         "        <key>format</key><integer>2</integer>\n"
         "        <key>size</key><string>" +
         pair(m_widthPx, m_heightPx) +
         "</string>\n"
         "        <key>textureFileName</key><string>" +
         xmlEscaped(m_name) +
         ".png</string>\n"
         "    </dict>\n"
         "</dict>\n"
         "</plist>\n";
    return s;
}

}  // namespace content
