#pragma once
// Ad placements. A placement reaches the ads facade as the value's name, exactly as written here.
#include <string>
#include <string_view>

namespace Tern_Library::NET {

struct ConstValue {
  enum class Inter : int {
    BtnSetting = 0,
    BtnShop = 1,
    BtnBuyMoney = 2,
    BtnBuyEnergy = 3,
    ComputerBtnStore = 4,
    ComputerBtnProduct = 5,
    ComputerBtnFurniture = 6,
    ComputerBtnManager = 7,
    ComputerBtnLicenses = 8,
    ComputerBtnGrowth = 9,
    ComputerBtnService = 10,
    ComputerBtnBank = 11,
    BtnCloseComputer = 12,
    BtnStartCheckout = 13,
    BtnExitCheckOut = 14,
    BtnOpenComputer = 15,
    BtnOpenStore = 16,
    BtnCloseStore = 17,
    ClickItem = 18,
  };

  enum class Reward : int {
    SkipDelivery = 0,
    FreeTax = 1,
    FreeEnergy = 2,
    FreeMoney = 3,
    ReNameStore = 4,
    BoxReward = 5,
    X2Time = 6,
    FreeCashier = 7,
    X2RewardLvelUp = 8,
  };

  /// Where the last out-of-resources suggestion came from ("out_of_money_shop"); reported with a
  /// purchase made after it. Empty until a suggestion sets it.
  static inline std::string currentPosition;

  /// The placement text of a value; empty for a number outside the enumeration.
  static std::string_view Name(Inter value);
  static std::string_view Name(Reward value);
};

}  // namespace Tern_Library::NET
