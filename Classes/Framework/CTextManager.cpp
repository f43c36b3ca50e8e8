/*
 * Reads one language's table into a list in file order and looks texts up by position, so a text's
 * place in the file decides its id.
 */
#include "Framework/CTextManager.h"

#include <utility>

#include "Engine/platform/FileUtils.h"
#include "Framework/CGameFile.h"

namespace {

constexpr int kPlainRead = 3;
constexpr const char* kKoreanTable = "Text/Text_kr";
constexpr const char* kEnglishTable = "Text/Text_En";
constexpr const char* kTextArray = "Text";

}  // namespace

void CTextManager::LoadText()
{
    const char* const name = m_bKorean ? kKoreanTable : kEnglishTable;
    const CGameFile file(name, kPlainRead, false);
    if (!file.IsEnalbe()) {
        engine::FileUtils::shared().reportUnreadableFile(name);
        return;
    }
    const int count = file.GetArraySize(kTextArray);
    for (int i = 0; i < count; ++i) {
        std::string text;
        // Whatever this read gives is pushed: skipping an element would lower the id of every text
        // after it.
        file.GetArrayString(kTextArray, i, text);
        m_vecText.push_back(std::move(text));
    }
}

const char* CTextManager::GetText(const int id) const
{
    // Without the lower bound, id 0 would wrap to a huge index.
    if (id < 1 || static_cast<std::size_t>(id) > m_vecText.size()) {
        return m_strEmpty.c_str();
    }
    return m_vecText[static_cast<std::size_t>(id) - 1].c_str();
}
