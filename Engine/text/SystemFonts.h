#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One font file a font package installs.
struct PackagedFont
{
    std::string path;         // where the package puts the file
    std::string packageName;  // the Debian package, for the log line when it is missing
};

// A glyph's coverage as FreeType rendered it: 8-bit alpha, rows from the top
// down; valid until the next call into the fonts.
struct GlyphCoverage
{
    int left = 0;  // from the pen position to the first column, pixels
    int top = 0;   // from the baseline up to the first row, pixels
    int widthPx = 0;
    int rows = 0;
    int pitch = 0;
    const std::uint8_t* buffer = nullptr;
};

// The fonts system-font labels draw with, opened only when a label first
// draws. Fonts are found by name through a fontconfig configuration of our
// own that holds only the packaged files (no user or system configuration
// is read), and glyphs are rendered unhinted, so that the same text gives
// the same pixels on every machine with these packages.
//
// A name that is neither a family of those files nor a font file in the
// resources (the phone's "Helvetica", a font file we do not ship) is drawn
// with the first packaged family; each such name is logged once. Code points
// the chosen face lacks (Hangul in DejaVu Sans) come from the next packaged
// face that has them. Used from the main thread, where drawing happens.
class SystemFonts
{
public:
    // DejaVu Sans (Latin), then Nanum Gothic (Korean).
    static std::vector<PackagedFont> packagedFonts();
    static SystemFonts& shared();

    explicit SystemFonts(std::vector<PackagedFont> files);
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    // Starts again with other files: faces are closed, logged names forgotten.
    void reset(std::vector<PackagedFont> files);

    // A handle for the faces `fontName` draws with, or -1 when no font is
    // installed at all (logged once).
    int faceFor(const std::string& fontName);
    // The family name of a handle's face ("" for -1).
    std::string familyOf(int face);

    // Metrics at a pixel size, 26.6 fixed point. A code point no face has
    // draws the first face's missing-glyph box.
    std::int32_t advance26d6(int face, char32_t codePoint, float sizePx);
    std::int32_t ascender26d6(int face, float sizePx);
    std::int32_t descender26d6(int face, float sizePx);  // below 0
    bool renderGlyph(int face, char32_t codePoint, float sizePx, GlyphCoverage& out);

private:
    struct State;
    void open();

    std::vector<PackagedFont> m_files;
    std::unique_ptr<State> m_state;  // FreeType and fontconfig, once opened
    std::map<std::string, int> m_faceOfName;
    std::set<std::string> m_loggedNames;
    bool m_opened = false;
};

}  // namespace engine
