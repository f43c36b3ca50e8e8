/*
 * Turns the place of a failed check into one line, cut to 1023 characters, and shows it in a
 * message box.
 */
#include "Framework/GameAssert.h"

#include <array>
#include <cstdio>

#include "Engine/platform/MessageBox.h"

void GameAssertFailed(const stSourcePlace& where)
{
    std::array<char, 1024> text{};
    std::snprintf(text.data(), text.size(), "%s function:%s line:%d", where.szFile, where.szFunction,
                  where.nLine);
    engine::MessageBox::show(text.data(), "Assert error");
}
