/*
 * Maps placement enumeration values to their text through two constant tables indexed by the
 * value's number. Both Name overloads go through Lookup, which turns a number outside the table
 * into an empty view. The views point at string literals, so callers may keep them for as long as
 * the program runs.
 */
#include "src/tern_library/ads/ConstValue.h"

#include <array>

namespace Tern_Library::NET {

namespace {
// The order must follow the numbers of ConstValue::Inter, since the position is the only link
// between them: index 12 holds BtnCloseComputer, which is 12 there. A new value needs an entry
// here and a larger array size.
constexpr std::array<std::string_view, 19> kInter = {"BtnSetting",
                                                     "BtnShop",
                                                     "BtnBuyMoney",
                                                     "BtnBuyEnergy",
                                                     "ComputerBtnStore",
                                                     "ComputerBtnProduct",
                                                     "ComputerBtnFurniture",
                                                     "ComputerBtnManager",
                                                     "ComputerBtnLicenses",
                                                     "ComputerBtnGrowth",
                                                     "ComputerBtnService",
                                                     "ComputerBtnBank",
                                                     "BtnCloseComputer",
                                                     "BtnStartCheckout",
                                                     "BtnExitCheckOut",
                                                     "BtnOpenComputer",
                                                     "BtnOpenStore",
                                                     "BtnCloseStore",
                                                     "ClickItem"};
// Indexed by ConstValue::Reward in the same way, so FreeCashier, value 7, is the eighth entry.
constexpr std::array<std::string_view, 9> kReward = {"SkipDelivery", "FreeTax",     "FreeEnergy",
                                                     "FreeMoney",    "ReNameStore", "BoxReward",
                                                     "X2Time",       "FreeCashier", "X2RewardLvelUp"};

// N comes from the table passed in, so the bound follows its size: for the 19 interstitial names,
// 18 gives ClickItem and 19 gives an empty view.
template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int i) {
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view{};
}
}  // namespace

std::string_view ConstValue::Name(Inter value) {
  return Lookup(kInter, static_cast<int>(value));
}
std::string_view ConstValue::Name(Reward value) {
  return Lookup(kReward, static_cast<int>(value));
}

}  // namespace Tern_Library::NET
