#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Asset.h"
#include "game/Module/TheEnumManager.h"

/// What differs between the store builds: links, the support address, the game's name and the
/// advert identifiers, one asset per store. Also opens those links.
class InfoGame : public engine::Asset {
  public:
    TheEnumManager::PLATFORM ePlatform = TheEnumManager::PLATFORM::google_play;
    std::string strBudleId;
    std::string NAME_GAME;
    std::string strLinkMoreGame;
    std::string strLinkLike;
    std::string strFacebook;
    std::string strWebsite;
    std::string strPrivacyPolicyLink;
    std::shared_ptr<const engine::SpriteAsset> sprLogoPNG;  // authored, not read by the game
    std::string strEmailReport;
    std::string strEmailUser;
    std::string strAdmob_IdPublisher;
    std::string strAdmob_Id_Banner;
    std::string strAdmob_Id_Interstitital;
    std::string strAdmob_Id_VideoReward;
    std::string strAdmob_Id_Native;
    std::string strAdmob_Open;
    std::vector<std::string> ListTestDevicesId;
    std::string strSecondaryAdsId;

    // Each opens its field with the platform's link opener; an empty field does nothing.
    void OpenStoreLink() const;
    void OpenGameLink() const;
    void OpenFacebook() const;
    void OpenVorlixWeb() const;
    void OpenPrivacypolicy() const;
    /// Opens a support mail to strEmailReport with the platform, game name and version in the
    /// subject.
    void SentContactMail() const;
    /// Percent-encodes as a form field, then spaces read "%20" (never "+").
    static std::string MyEscapeURL(const std::string& url);
};
