#pragma once
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstBattleRecords.h"

namespace game {

class EnemyObject;

// The battle's wave table and wave clock: this area's rows of
// MstBattleEnemyTable (the waiting special enemy's row first when there is
// one), one pooled template per enemy id the battle can need, the count of
// controllable steps, and which rows have opened their spawn portal. The
// World's service while it lives.
class EnemyTableManager : public engine::WorldService<EnemyTableManager> {
 public:
  static void Describe(engine::TypeBuilder<EnemyTableManager>& t);
  // The enemies of the tutorial battle, from the built-in resources.
  static constexpr int kTutorialEnemies[2] = {1010, 1020};

  // Designer field: seconds; the special enemy never takes the tile of a row
  // timed before this.
  float sp_enemy_ban_time = 12;

  // Table = every row of the selected area, in table order.
  void Init();
  void InitForArea(int area_id);
  // Puts the waiting special enemy's row in front of the table (nothing for
  // an empty table): levels each the highest owned total level / 3, timing
  // 3 s, one enemy, no warning, at a tile drawn by LotSpEnemyPos.
  void AddSpEnemy();
  // Requests one template per enemy id of GetAllEnemyID (the two fixed
  // tutorial enemies in the tutorial battle). A template that fails to load,
  // or arrives without its EnemyObject, is logged and counted as arrived:
  // the pool becomes ready without it and that id creates nothing.
  void PoolEnemy();
  // Hides every pooled template.
  void SetDisactivePoolEnemy();
  // Once per fixed step in CONTROLABLE: the wave clock advances unless a
  // waiting row holds it, and the step's creation pass is re-armed.
  void Count();
  // The creation pass, once per counted step: the battle's Count re-arms it
  // and this fixed step runs it, in whichever order the two come.
  void FixedUpdate() override;
  // Opens a portal for every due row (frame count >= int(timing × 60), not
  // yet opened), in table order. Nothing before the pool is ready, outside
  // CONTROLABLE, a second time before the next Count, or for an empty table.
  // An AllDefeat row that finds a living enemy or an open portal holds the
  // wave clock and ends the pass: it and the rows due after it wait.
  void CreationPass();
  // No spawn portal is open (closing ones included) and every row of the
  // table has opened its portal.
  bool IsEnd() const;
  // A row's portal has opened (called by the creation pass).
  void MarkCreated(int row_key);
  bool IsAlreadyCreate(int row_key) const;

  // The distinct enemy ids of the table in row order, then the children those
  // enemies release (MstEnemyChild, in table order) that are not already listed.
  std::vector<int> GetAllEnemyID() const;
  // The first pooled template of this enemy id, or null.
  EnemyObject* GetPoolEnemy(int enemy_mst_id) const;
  // The special enemy's tile: the tile of a random row that lies on Ground
  // and that no row timed before sp_enemy_ban_time uses. When no row
  // qualifies, the first row's tile (logged).
  std::pair<int, int> LotSpEnemyPos() const;

  const std::vector<MstBattleEnemyTable>& Table() const { return table_; }
  const std::vector<int>& CreatedList() const { return created_list_; }
  bool IsPooled() const { return is_pooled_; }
  int FrameCount() const { return frame_count_; }
  bool NoCountFlag() const { return no_count_flag_; }
  int PoolMax() const { return pool_max_; }
  const std::vector<engine::Ref<EnemyObject>>& PooledEnemyList() const { return pooled_enemy_list_; }

 private:
  void RequestTemplate(int enemy_id, bool built_in);
  void OnTemplateArrived(int enemy_id, engine::SceneObject* object);
  void CountArrival();
  void OpenPortal(const MstBattleEnemyTable& row);

  bool is_pooled_ = false;
  int pool_max_ = 0;
  int arrived_ = 0;  // templates that arrived or failed
  std::vector<engine::Ref<EnemyObject>> pooled_enemy_list_;
  int frame_count_ = 0;
  bool no_count_flag_ = false;
  bool is_created_ = false;
  std::vector<MstBattleEnemyTable> table_;
  std::vector<int> created_list_;
  std::unordered_set<int> created_keys_;  // created_list_ for look-ups
};

}  // namespace game
