#pragma once

// What a session script under sessions/ says about the others: a script that needs the writable folder
// another one leaves names it in a line "#: after OTHER.txt", and OTHER runs first.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace host_test {

// The script named by the line "#: after OTHER.txt", or empty.
inline std::string ScriptBefore(const std::filesystem::path& script)
{
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#: after ", 0) == 0) {
            std::istringstream words(line.substr(9));
            std::string name;
            words >> name;
            return name;
        }
    }
    return "";
}

}  // namespace host_test
