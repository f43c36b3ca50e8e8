#include "Framework/GameAssert.h"

#include <array>
#include <cstdio>

#include "Engine/platform/MessageBox.h"

void GameAssertFailed(const std::source_location& where)
{
    std::array<char, 1024> text{};
    std::snprintf(text.data(), text.size(), "%s function:%s line:%d", where.file_name(),
                  where.function_name(), static_cast<int>(where.line()));
    engine::MessageBox::show(text.data(), "Assert error");
}
