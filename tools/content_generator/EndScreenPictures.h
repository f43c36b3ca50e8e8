#pragma once

#include "tools/content_generator/AtlasSheet.h"
#include "tools/content_generator/Canvas.h"

namespace content {

// The pictures of the end screens of a game (game over, level up, rank up), frames of the "PlayUI" sheet:
// "RewardBox" (one of the three boxes to choose from), "ResultShine" (the rays that turn behind a result)
// and "BoastMark" (the speech bubble of a boast offer).
class EndScreenPictures
{
public:
    static Canvas rewardBox();
    static Canvas resultShine();
    static Canvas boastMark();
    // Adds the three frames to a sheet.
    static void addTo(AtlasSheet& sheet);
};

}  // namespace content
