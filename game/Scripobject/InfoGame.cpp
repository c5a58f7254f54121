/*
 * Opens the links of one store build and composes the support mail. The link methods share
 * OpenIfSet, which ignores an empty field. SentContactMail checks the address first, then passes
 * subject and body through MyEscapeURL before joining them into a mailto link.
 */
#include "game/Scripobject/InfoGame.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_REFLECT(InfoGame, engine::Asset, FIELD(ePlatform), FIELD(strBudleId), FIELD(NAME_GAME),
                FIELD(strLinkMoreGame), FIELD(strLinkLike), FIELD(strFacebook), FIELD(strWebsite),
                FIELD(strPrivacyPolicyLink), FIELD(sprLogoPNG), FIELD(strEmailReport),
                FIELD(strEmailUser), FIELD(strAdmob_IdPublisher), FIELD(strAdmob_Id_Banner),
                FIELD(strAdmob_Id_Interstitital), FIELD(strAdmob_Id_VideoReward),
                FIELD(strAdmob_Id_Native), FIELD(strAdmob_Open), FIELD(ListTestDevicesId),
                FIELD(strSecondaryAdsId))

namespace {
void OpenIfSet(const std::string& link) {
    if (!link.empty()) engine::App::OpenLink(link);
}
}  // namespace

void InfoGame::OpenStoreLink() const {
    OpenIfSet(strLinkMoreGame);
}

void InfoGame::OpenGameLink() const {
    OpenIfSet(strLinkLike);
}

void InfoGame::OpenFacebook() const {
    OpenIfSet(strFacebook);
}

void InfoGame::OpenVorlixWeb() const {
    OpenIfSet(strWebsite);
}

void InfoGame::OpenPrivacypolicy() const {
    OpenIfSet(strPrivacyPolicyLink);
}

void InfoGame::SentContactMail() const {
    // The address goes into the link unescaped: anything but a plain address could add
    // recipients or headers.
    if (!strEmailReport.empty() && !engine::App::IsPlainMailAddress(strEmailReport)) {
        engine::Log::Warning(
            "InfoGame: the support address is not a plain e-mail address; the "
            "mail link is not opened");
        return;
    }
    // An empty address also gets here and gives a link without a recipient. Escaping keeps a "&"
    // or "#" in the game's name from ending the subject early. Platform "Android", name "Keys" and
    // version "1.2" give "Android%20-%20Keys%20-v1.2".
    const std::string subject = MyEscapeURL(engine::App::PlatformName() + " - " + NAME_GAME +
                                            " -v" + engine::App::Version());
    // The comma becomes "%2C" and the line break "%0A".
    const std::string body = MyEscapeURL("Hi Vorlix, \n");
    engine::App::OpenLink("mailto:" + strEmailReport + "?subject=" + subject + "&body=" + body);
}

std::string InfoGame::MyEscapeURL(const std::string& url) {
    TheDataManager::DebugLog(url);
    // Form-field encoding keeps only letters, digits and "-_.*"; a space becomes "+", which is
    // then spelled "%20" (a "+" of the input is "%2B" by then).
    std::string out;
    // A byte grows to three characters at most, so the string does not reallocate in the loop.
    out.reserve(url.size() * 3);
    // Unsigned, so that bytes from 0x80 up stay positive; a negative char would print as
    // "FFFFFFC3" instead of "C3". UTF-8 text is encoded byte by byte: "é" becomes "%C3%A9".
    for (const unsigned char c : url) {
        // Written as ASCII ranges because std::isalnum depends on the locale.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            // Holds "%", two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}
