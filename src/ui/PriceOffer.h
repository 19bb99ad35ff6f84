#pragma once

#include <cstdint>
#include <string_view>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// What the popups' paid offers share: an offer that cannot be taken now is shown greyed, takes
// no touch, and says why in one short line under its button, instead of looking usable and
// doing nothing.
namespace PriceOffer {

inline constexpr std::string_view NotEnoughCoins = "Not enough coins";
inline constexpr std::string_view LivesFull = "Your lives are full";

// Why a price of `price` coins cannot be paid from `coins`: NotEnoughCoins, or empty.
[[nodiscard]] constexpr std::string_view CoinReason(int32_t coins, int32_t price) {
    return coins < price ? NotEnoughCoins : std::string_view{};
}

// With an empty `reason`: `button` interactable and `reasonLine` hidden. Otherwise `button` off
// (it then looks disabled) and `reasonLine` shown with `reason`. Either may be null. Sets the
// line's text only when it changes, so a refresh that changes nothing allocates nothing.
void Show(engine::ui::Button* button, engine::ui::Text* reasonLine, std::string_view reason);

}  // namespace PriceOffer
