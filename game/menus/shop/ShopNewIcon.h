#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace game {

struct MstShopLineup;

// The new-product badges. Each polls its test every rendered frame and shows
// its badge object exactly while the test holds; the object is hidden when
// the badge starts. The tests read the save's looked-at line-ups, which
// change when the player leaves the shop.
class ShopNewIconBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShopNewIconBase>& t);
  engine::Ref<engine::SceneObject> _Target;  // the badge shown

  void Start() override;
  void Update() override;
  bool ShownState() const { return _State; }

 protected:
  // The test; nullopt leaves the badge as it is (its subject is not set).
  virtual std::optional<bool> Check() = 0;

 private:
  void UpdateState(bool state);
  bool _State = false;
};

// Some listed Normal or Special line-up has not been looked at.
class ShopNewIcon : public ShopNewIconBase {
 public:
  static void Describe(engine::TypeBuilder<ShopNewIcon>& t);

 protected:
  std::optional<bool> Check() override;
};

// Some listed line-up of the category has not been looked at.
class ShopNewIconCategory : public ShopNewIconBase {
 public:
  static void Describe(engine::TypeBuilder<ShopNewIconCategory>& t);
  ShopCategory _Category = ShopCategory::None;

 protected:
  std::optional<bool> Check() override;
};

// Some listed line-up of the category and tab has not been looked at; the
// menu sets the category.
class ShopNewIconTab : public ShopNewIconBase {
 public:
  static void Describe(engine::TypeBuilder<ShopNewIconTab>& t);
  ShopCategory _Category = ShopCategory::None;
  ShopTab _Tab = ShopTab::None;

 protected:
  std::optional<bool> Check() override;
};

// The row's line-up has not been looked at; its row sets the line-up.
class ShopNewIconProduct : public ShopNewIconBase {
 public:
  static void Describe(engine::TypeBuilder<ShopNewIconProduct>& t);
  void SetProduct(int lineup_id) { _Product = lineup_id; }
  int ProductId() const { return _Product; }

 protected:
  std::optional<bool> Check() override;

 private:
  int _Product = 0;  // the line-up's mst_id; 0 none
};

}  // namespace game
