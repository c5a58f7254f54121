/*
 * Paints the current advert banner and card from AdScreen's state and turns pointer input into a
 * close request. Nothing is kept here between calls: Draw and TakeEvent each ask AdScreen afresh,
 * so a card blocks input just as long as AdScreen reports one. Both get the button from
 * CloseButton, which keeps the painted square and the touch area the same while they are given the
 * same screen size. Coordinates start at the bottom left, with y growing upward.
 */
#include "engine/frontend/AdCardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Painter.h"
#include "engine/services/AdScreen.h"

namespace engine {

namespace {

bool Inside(const ScreenRect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Rounds up, so 2.1 seconds left reads as 3. The tiny subtraction keeps float noise just above a
// whole number, such as 3.0000001, from reading as 4. A rewarded card switches its text on
// rewardEarned and not on the time, so it reads 0 s if the time is up before the reward is earned.
std::string Countdown(const AdScreen::Card& card) {
    const int seconds = static_cast<int>(std::ceil(card.secondsLeft - 1e-6));
    if (card.format == AdFormat::Rewarded) {
        if (card.rewardEarned) return "Reward earned";
        return "Reward in " + std::to_string(seconds) + " s";
    }
    return seconds > 0 ? "Advert ends in " + std::to_string(seconds) + " s" : "Advert over";
}

}  // namespace

// Top right corner, with a side of 9% of the shorter screen edge but at least 48, so it doesn't
// shrink away on small screens. On 1080 x 1920 the side is 97.2 and the margin 38.88, which puts
// the lower left corner at (943.92, 1783.92).
ScreenRect AdCardView::CloseButton(int screenWidth, int screenHeight) {
    const float side =
        std::max(48.0f, 0.09f * static_cast<float>(std::min(screenWidth, screenHeight)));
    const float margin = side * 0.4f;
    return ScreenRect{static_cast<float>(screenWidth) - side - margin,
                      static_cast<float>(screenHeight) - side - margin, side, side};
}

void AdCardView::Draw(Painter& painter) {
    const float w = static_cast<float>(painter.Width());
    const float h = static_cast<float>(painter.Height());
    // Drawn before the card, whose full-screen fill then covers it when both are up.
    if (auto banner = AdScreen::CurrentBanner()) {
        const float stripHeight = std::max(40.0f, h * 0.08f);
        const float y = banner->position == AdBannerPosition::Top ? h - stripHeight : 0.0f;
        painter.FillRect(ScreenRect{0, y, w, stripHeight}, Rgba{250, 244, 222, 255});
        painter.OutlineRect(ScreenRect{0, y, w, stripHeight}, Rgba{120, 96, 48, 255}, 2.0f);
        TextStyle style;
        style.size = stripHeight * 0.45f;
        style.color = Rgba{70, 52, 20, 255};
        painter.DrawTextInRect("Advert (" + banner->network + " network banner)",
                               ScreenRect{0, y, w, stripHeight}, style);
    }
    const auto card = AdScreen::CurrentCard();
    if (!card) return;
    const float unit = std::min(w, h);
    painter.FillRect(ScreenRect{0, 0, w, h}, Rgba{22, 26, 38, 255});
    const ScreenRect panel{w * 0.18f, h * 0.2f, w * 0.64f, h * 0.6f};
    painter.FillRect(panel, Rgba{44, 54, 80, 255});
    painter.OutlineRect(panel, Rgba{210, 180, 110, 255}, 4.0f);

    TextStyle title;
    title.size = unit * 0.075f;
    title.color = Rgba{245, 232, 200, 255};
    const std::string kind = card->format == AdFormat::Rewarded ? "Rewarded advert" : "Advert";
    painter.DrawText(kind, ScreenPoint{w * 0.5f, panel.y + panel.height * 0.75f}, title);
    TextStyle body = title;
    body.size = unit * 0.045f;
    body.color = Rgba{200, 205, 220, 255};
    painter.DrawText("from the " + card->network + " network",
                     ScreenPoint{w * 0.5f, panel.y + panel.height * 0.55f}, body);
    TextStyle count = title;
    count.size = unit * 0.06f;
    count.color = card->rewardEarned ? Rgba{140, 220, 140, 255} : Rgba{255, 214, 120, 255};
    painter.DrawText(Countdown(*card), ScreenPoint{w * 0.5f, panel.y + panel.height * 0.3f}, count);
    if (card->format == AdFormat::Rewarded && !card->rewardEarned) {
        TextStyle caption = body;
        caption.size = unit * 0.035f;
        caption.color = Rgba{160, 168, 190, 255};
        painter.DrawText("Closing now pays no reward",
                         ScreenPoint{w * 0.5f, panel.y + panel.height * 0.12f}, caption);
    }

    const ScreenRect close = CloseButton(painter.Width(), painter.Height());
    painter.FillRect(close, Rgba{235, 235, 235, 255});
    painter.OutlineRect(close, Rgba{60, 60, 60, 255}, 2.0f);
    TextStyle x = title;
    x.size = close.height * 0.6f;
    x.color = Rgba{30, 30, 30, 255};
    painter.DrawTextInRect("X", close, x);
}

bool AdCardView::TakeEvent(const WindowEvent& event, int screenWidth, int screenHeight) {
    using Kind = WindowEvent::Kind;
    const bool pointer = event.kind == Kind::MouseDown || event.kind == Kind::MouseUp ||
                         event.kind == Kind::MouseMove || event.kind == Kind::TouchDown ||
                         event.kind == Kind::TouchUp || event.kind == Kind::TouchMove;
    if (!pointer || !AdScreen::CurrentCard()) return false;
    const bool up = event.kind == Kind::MouseUp || event.kind == Kind::TouchUp;
    // Just the release is tested: a press that began elsewhere still closes the card when it ends
    // on the button.
    if (up && Inside(CloseButton(screenWidth, screenHeight), event.x, event.y))
        AdScreen::RequestClose();
    return true;
}

}  // namespace engine
