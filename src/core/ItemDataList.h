#pragma once
// The catalogue root: every product, furniture piece, licence, section and cashier persona the
// store can hold or buy, in designer order. Read-only once loaded.
//
// Asset layout (below assets/resources/):
//   StoreDataList.json                  the root: {"listItems": [asset names], "listFurniture",
//                                       "listLicense", "listSection", "listCashier"}
//   catalogue/products/<name>.json      one ProductSOData per file (type Product)
//   catalogue/furniture/<name>.json     one ProductSOData per file (type Furniture)
//   catalogue/licenses/<name>.json      LicenseSOData
//   catalogue/sections/<name>.json      SectionSOData
//   catalogue/cashiers/<name>.json      CashierSOData
// The file name is the entry's asset name. Fields missing from a file keep their defaults;
// references between entries are asset names.
//
// Every entry carries an `instanceID`, unique in the whole catalogue and never reused, which saved
// records use. Ranges by kind keep them apart: licences 100-199, sections 200-299, cashiers
// 300-399, products 1000-1999, furniture 2000-2999. A new entry takes the next free id of its
// range; ids of shipped entries never change.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/CashierSOData.h"
#include "src/core/LicenseSOData.h"
#include "src/core/ProductSOData.h"
#include "src/core/SectionSOData.h"

namespace Game::Scripts {

class ItemDataList {
 public:
  static constexpr const char* AssetName = "StoreDataList";

  /// The loaded root, loading it first (Setup) when none is loaded. Null when the root asset is
  /// missing or unreadable; the game cannot run without it.
  static ItemDataList* Instance();
  /// Loads the root named AssetName and every entry it lists, replacing any loaded root. A
  /// replaced root stays in memory, so references taken from it stay valid (if stale).
  static void Setup();
  /// Forgets the loaded root; the next Instance() loads it again (tools and tests).
  static void Unload();

  std::vector<const ProductSOData*> listItems;
  std::vector<const ProductSOData*> listFurniture;
  /// Entry 0 is owned from the start.
  std::vector<const LicenseSOData*> listLicense;
  /// Entry 0 is owned from the start.
  std::vector<const SectionSOData*> listSection;
  std::vector<const CashierSOData*> listCashier;

  /// The first product with that asset name, else the first furniture entry; null when neither.
  const ProductSOData* GetItemDataByName(std::string_view name) const;
  const LicenseSOData* GetLicenseByName(std::string_view name) const;
  const SectionSOData* GetSectionByName(std::string_view name) const;
  /// The persona whose cashierName (not asset name) is `cashierName`.
  const CashierSOData* GetCashierByName(std::string_view cashierName) const;
  const CatalogueEntry* FindByInstanceID(int instanceID) const;
  const CatalogueEntry* FindByName(std::string_view name, CatalogueKind kind) const;

  /// Problems found while loading (also logged); empty for a sound catalogue.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  template <class T>
  void LoadEntries(const engine::Json& root, const char* listName, const char* folder, std::vector<const T*>& list);
  void Validate();
  void Problem(std::string message);

  std::vector<std::unique_ptr<CatalogueEntry>> owned_;
  std::vector<std::unique_ptr<engine::JsonReadContext>> reads_;
  std::vector<std::string> problems_;
};

}  // namespace Game::Scripts
