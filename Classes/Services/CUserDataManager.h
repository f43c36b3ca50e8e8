// temporary
#pragma once

#include <string>

// Stand-in for the player record until the real one lands: only the member the tutorial progress reads.
class CUserDataManager
{
public:
    virtual ~CUserDataManager() = default;

    // The name the save files are stored under: "Guest" or the social id; empty when nobody is logged in.
    std::string m_strSaveName;
};
