/*
 * Turns font names into integer handles and handles into metrics and rendered glyphs, using
 * FreeType for outlines and fontconfig for family lookup. The first faceFor call opens the
 * packaged files, and its answer for a name is remembered until reset. A handle is an index into
 * one list of faces, so it holds only until reset. Metric and glyph calls open nothing themselves:
 * before faceFor has run they return 0 or false. Sizes and the current glyph live inside the
 * shared FreeType faces, so calls must not overlap.
 */
#include "Engine/text/SystemFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Engine/platform/DebugLog.h"
#include "Engine/text/FontFiles.h"

namespace engine {

namespace {

// Unhinted outlines: hinting engines differ between FreeType builds and
// settings, the outlines do not. Embedded bitmaps are skipped for the same
// reason (Nanum Gothic carries some for small sizes).
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// The extension is lowered for ASCII letters only, independent of the locale: "Title.TTF" passes
// as ".ttf", while "Helvetica" has no extension and is treated as a family name.
bool isFontFileName(const std::string& name)
{
    const std::string extension = std::filesystem::path(name).extension().string();
    std::string lower;
    for (const char c : extension) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower == ".ttf" || lower == ".otf" || lower == ".ttc";
}

// Converts font design units to 1/64 pixel. With 2000 units per em at 20 px, 1500 units give 1500
// x 20 x 64 / 2000 = 960, which is 15 px; -300 units give -192, or -3 px.
std::int32_t scaled26d6(const FT_Short fontUnits, const FT_UShort unitsPerEm, const float sizePx)
{
    return static_cast<std::int32_t>(
        std::lround(static_cast<double>(fontUnits) * sizePx * 64.0 / static_cast<double>(unitsPerEm)));
}

}  // namespace

struct SystemFonts::State
{
    // Held through unique_ptr so that its address, and the bytes FreeType points into, stay put
    // when the list of faces grows.
    struct Face
    {
        FT_Face face = nullptr;
        std::string family;
        std::string path;   // "" for a face read from the resources
        std::string bytes;  // a resource face's file; FreeType reads from it for the face's life
        // The size last set on the FreeType face; -1 matches no real size, so the first setSize
        // goes through to FreeType.
        float sizePx = -1.0f;
    };

    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    std::vector<std::unique_ptr<Face>> faces;  // the packaged faces first, in their order
    std::size_t packagedCount = 0;

    ~State()
    {
        // Faces go before the library, because FT_Done_FreeType also destroys the faces still open
        // and would leave these pointers dangling. The resource bytes outlive this loop, since
        // members are destroyed after the destructor's body.
        for (const std::unique_ptr<Face>& face : faces) {
            FT_Done_Face(face->face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
        if (config != nullptr) {
            FcConfigDestroy(config);
        }
    }

    // Null for -1 and for an index past the end, which lets callers pass on faceFor's result
    // unchecked.
    Face* at(const int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < faces.size() ? faces[index].get() : nullptr;
    }

    bool setSize(Face& face, const float sizePx) const
    {
        if (face.sizePx == sizePx) {
            return true;
        }
        // At 72 dpi a point equals a pixel, so the pixel size can be passed as points: 12.5 px
        // becomes 800. A width of 0 means the same as the height, and the lower bound of 1 keeps
        // both from being 0.
        const auto size26d6 = static_cast<FT_F26Dot6>(std::lround(static_cast<double>(sizePx) * 64.0));
        if (FT_Set_Char_Size(face.face, 0, std::max<FT_F26Dot6>(size26d6, 1), 72, 72) != 0) {
            return false;
        }
        face.sizePx = sizePx;
        return true;
    }

    // The face of a handle that has the code point, and its glyph index; the
    // handle's own face with glyph 0 when none has it.
    std::pair<Face*, FT_UInt> glyphOf(const int handle, const char32_t codePoint) const
    {
        Face* const first = at(handle);
        if (first == nullptr) {
            return {nullptr, 0};
        }
        if (const FT_UInt index = FT_Get_Char_Index(first->face, codePoint); index != 0) {
            return {first, index};
        }
        // Only packaged faces stand in for a missing glyph; a font loaded from the resources is
        // used solely through its own handle.
        for (std::size_t i = 0; i < packagedCount; ++i) {
            if (const FT_UInt index = FT_Get_Char_Index(faces[i]->face, codePoint); index != 0) {
                return {faces[i].get(), index};
            }
        }
        return {first, 0};
    }
};

// The order matters: the first file that opens becomes handle 0, the default for unknown names,
// and missing glyphs are searched for in this order.
std::vector<PackagedFont> SystemFonts::packagedFonts()
{
    return {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
        {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "fonts-nanum"},
    };
}

SystemFonts& SystemFonts::shared()
{
    static SystemFonts fonts(packagedFonts());
    return fonts;
}

SystemFonts::SystemFonts(std::vector<PackagedFont> files) : m_files(std::move(files)) {}

SystemFonts::~SystemFonts() = default;

// Handles given out earlier mean nothing afterwards; faceFor must be asked again, which also
// reopens the fonts.
void SystemFonts::reset(std::vector<PackagedFont> files)
{
    m_state.reset();
    m_files = std::move(files);
    m_faceOfName.clear();
    m_loggedNames.clear();
    m_opened = false;
}

void SystemFonts::open()
{
    // Set before anything can fail, so a failed start is not tried again, or logged again, until
    // reset.
    m_opened = true;
    m_state = std::make_unique<State>();
    State& state = *m_state;
    if (FT_Init_FreeType(&state.library) != 0) {
        state.library = nullptr;
        DebugLog::print(LogPriority::Error, "fonts",
                        "FreeType cannot start; system-font labels draw nothing");
        return;
    }
    // An empty configuration: FcConfigCreate reads no configuration file, so
    // only the files added here are ever matched.
    state.config = FcConfigCreate();
    // A file that cannot be opened leaves no gap: if the first is missing, the second takes handle
    // 0.
    for (const PackagedFont& file : m_files) {
        std::error_code error;
        FT_Face face = nullptr;
        if (!std::filesystem::is_regular_file(file.path, error) ||
            FT_New_Face(state.library, file.path.c_str(), 0, &face) != 0) {
            DebugLog::print(LogPriority::Error, "fonts",
                            "%s is missing (package %s, see scripts/install-deps)", file.path.c_str(),
                            file.packageName.c_str());
            continue;
        }
        if (state.config != nullptr) {
            FcConfigAppFontAddFile(state.config, reinterpret_cast<const FcChar8*>(file.path.c_str()));
        }
        auto entry = std::make_unique<State::Face>();
        entry->face = face;
        entry->family = face->family_name != nullptr ? face->family_name : "";
        entry->path = file.path;
        state.faces.push_back(std::move(entry));
    }
    // Resource faces are appended later, so indexes below this count remain the packaged ones.
    state.packagedCount = state.faces.size();
    if (state.faces.empty()) {
        DebugLog::print(LogPriority::Error, "fonts",
                        "no system font is installed; system-font labels draw nothing");
    }
}

int SystemFonts::faceFor(const std::string& fontName)
{
    if (!m_opened) {
        open();
    }
    if (const auto found = m_faceOfName.find(fontName); found != m_faceOfName.end()) {
        return found->second;
    }
    State& state = *m_state;
    // With no packaged face the answer is -1 even for a font file in the resources. Past this
    // point faces[0] exists, which the fallback at the end relies on.
    if (state.packagedCount == 0) {
        return m_faceOfName[fontName] = -1;
    }

    int handle = -1;
    std::string family = fontName;
    if (isFontFileName(fontName)) {
        // A font file of our resources is drawn as it stands.
        if (std::optional<std::string> bytes = readFontFile(fontFullPath(fontName))) {
            auto entry = std::make_unique<State::Face>();
            entry->bytes = std::move(*bytes);
            // FreeType reads from this buffer without copying it, so the bytes are moved into the
            // entry first and must not change afterwards.
            if (FT_New_Memory_Face(state.library, reinterpret_cast<const FT_Byte*>(entry->bytes.data()),
                                   static_cast<FT_Long>(entry->bytes.size()), 0, &entry->face) == 0) {
                entry->family = entry->face->family_name != nullptr ? entry->face->family_name : "";
                state.faces.push_back(std::move(entry));
                handle = static_cast<int>(state.faces.size() - 1);
            }
        }
        // If the file could not be read or opened, its bare name is tried as a family:
        // "fonts/Foo.ttf" looks for "Foo".
        family = std::filesystem::path(fontName).stem().string();
    }

    if (handle < 0 && state.config != nullptr) {
        FcPattern* const pattern = FcPatternCreate();
        FcObjectSet* const objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // FcFontList returns only fonts that have this family, whereas a best-match query would
        // offer a substitute and hide that the name is unknown.
        if (FcFontSet* const set = FcFontList(state.config, pattern, objects)) {
            FcChar8* file = nullptr;
            if (set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) == FcResultMatch) {
                // The file path links fontconfig's answer back to an open face. The string belongs
                // to the set, so it is compared before the set is destroyed.
                for (std::size_t i = 0; i < state.packagedCount; ++i) {
                    if (state.faces[i]->path == reinterpret_cast<const char*>(file)) {
                        handle = static_cast<int>(i);
                    }
                }
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }

    if (handle < 0) {
        handle = 0;
        if (m_loggedNames.insert(fontName).second) {
            DebugLog::print(LogPriority::Info, "fonts", "\"%s\" is not installed; drawn with %s",
                            fontName.c_str(), state.faces[0]->family.c_str());
        }
    }
    return m_faceOfName[fontName] = handle;
}

std::string SystemFonts::familyOf(const int face)
{
    const State::Face* const entry = m_state != nullptr ? m_state->at(face) : nullptr;
    return entry != nullptr ? entry->family : std::string();
}

std::int32_t SystemFonts::advance26d6(const int face, const char32_t codePoint, const float sizePx)
{
    if (m_state == nullptr) {
        return 0;
    }
    // The index is valid only in the face returned with it, which may differ from the handle's
    // own, so size and glyph are set on that face.
    const auto [entry, index] = m_state->glyphOf(face, codePoint);
    if (entry == nullptr || !m_state->setSize(*entry, sizePx) ||
        FT_Load_Glyph(entry->face, index, kLoadFlags) != 0) {
        return 0;
    }
    return static_cast<std::int32_t>(entry->face->glyph->advance.x);
}

// Taken from the handle's own face even when some glyphs come from another, so a line of mixed
// scripts keeps one baseline.
std::int32_t SystemFonts::ascender26d6(const int face, const float sizePx)
{
    const State::Face* const entry = m_state != nullptr ? m_state->at(face) : nullptr;
    return entry != nullptr ? scaled26d6(entry->face->ascender, entry->face->units_per_EM, sizePx) : 0;
}

std::int32_t SystemFonts::descender26d6(const int face, const float sizePx)
{
    const State::Face* const entry = m_state != nullptr ? m_state->at(face) : nullptr;
    return entry != nullptr ? scaled26d6(entry->face->descender, entry->face->units_per_EM, sizePx) : 0;
}

// On false, `out` is left as it was. On true, its buffer points into the face's glyph slot, which
// the next glyph loaded from that face overwrites, even one loaded just for its advance.
bool SystemFonts::renderGlyph(const int face, const char32_t codePoint, const float sizePx,
                              GlyphCoverage& out)
{
    if (m_state == nullptr) {
        return false;
    }
    const auto [entry, index] = m_state->glyphOf(face, codePoint);
    if (entry == nullptr || !m_state->setSize(*entry, sizePx) ||
        FT_Load_Glyph(entry->face, index, kLoadFlags | FT_LOAD_RENDER) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = entry->face->glyph;
    // Callers read one byte of coverage per pixel, so a bitmap in another format is refused.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.widthPx = static_cast<int>(slot->bitmap.width);
    out.rows = static_cast<int>(slot->bitmap.rows);
    out.pitch = slot->bitmap.pitch;
    out.buffer = slot->bitmap.buffer;
    return true;
}

}  // namespace engine
