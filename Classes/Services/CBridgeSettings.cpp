/*
 * Holds the program's single set of outside addresses and gives it out by reference.
 * SetBridgeSettings checks both image hosts before it writes, so a refused set changes nothing. No
 * lock guards the set, so it has to be in place before other threads start.
 */
#include "Services/CBridgeSettings.h"

#include "Framework/GameLog.h"
#include "Services/CServiceSettings.h"

namespace {

stBridgeSettings& Settings()
{
    // Built with the defaults on first use, so a getter works even when nothing was set.
    static stBridgeSettings settings;
    return settings;
}

}  // namespace

bool IsAcceptedImageHost(const std::string& address)
{
    // The same rule as the game server's address: https, or http to a loopback host only.
    return !CServiceSettings::AcceptedBaseUrl(address).empty();
}

bool SetBridgeSettings(const stBridgeSettings& settings)
{
    if (!IsAcceptedImageHost(settings.strNewsImageHost)) {
        GameLog("news image host refused (https, or http on the loopback host only): %s",
                settings.strNewsImageHost.c_str());
        return false;
    }
    if (!IsAcceptedImageHost(settings.strFeedImageHost)) {
        GameLog("feed image host refused (https, or http on the loopback host only): %s",
                settings.strFeedImageHost.c_str());
        return false;
    }
    Settings() = settings;
    // Works on the stored copy, as the argument is const: a folder ending in "/news" becomes
    // "/news/", ready for a picture name.
    for (std::string* const host : {&Settings().strNewsImageHost, &Settings().strFeedImageHost}) {
        if (!host->ends_with('/')) {
            *host += '/';
        }
    }
    return true;
}

const stBridgeSettings& GetBridgeSettings()
{
    // The reference stays valid, but its contents change with a later SetBridgeSettings.
    return Settings();
}

const std::string& GetNewsImageHost()
{
    return Settings().strNewsImageHost;
}

const std::string& GetMakerPage()
{
    return Settings().strMakerPage;
}

const std::string& GetSupportMailAddress()
{
    return Settings().strSupportMail;
}

const std::string& GetMakerSocialPage()
{
    return Settings().strMakerSocialPage;
}

const std::string& GetFeedImageHost()
{
    return Settings().strFeedImageHost;
}
