#pragma once
#include <algorithm>
#include <initializer_list>
#include <span>

#include "engine/core/Ref.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

class BattleTsukaimaObject;
class EnemyActionSelector;
struct MstEnemyAction;

namespace enemy_kind {
// One lottery draw of the selector; null when it gives none. Apart from the
// loop so that the loop's header needs no selector.
const MstEnemyAction* DrawAction(EnemyActionSelector& selector);
int ActionNo(const MstEnemyAction& action);
}  // namespace enemy_kind

// The action loop of an enemy with a repertoire (the kinds and the bosses):
// the running action (an enumeration of the class's own, whose value 0 is
// None), its phase (an int or an enumeration of the class's own, from 0),
// the fixed steps counted in the phase and the familiar the action aims at.
//
// Each fixed step the owner draws when no action runs (Draw), then runs the
// routine of the action; a routine moves through its phases
// (ProgressPhase), waits (Wait) and acts on intervals (Every), and its last
// phase calls ResetPhase, so the next step draws again.
template <class STATE, class PHASE = int>
class EnemyActionLoop {
 public:
  // One row of a class's sparse table of action numbers.
  struct Entry {
    int actionNo;
    STATE state;
  };

  STATE state = STATE{};
  PHASE phase = PHASE{};
  int cnt = 0;  // fixed steps counted in the phase; never negative
  engine::Ref<BattleTsukaimaObject> target;

  bool Running() const { return state != STATE{}; }

  // Draws from the lottery. A drawn action number the table lists sets the
  // action from phase 0; one it lacks leaves no action (the step idles and
  // the next step draws again); no action drawn changes nothing. The count
  // is left as it stands: ResetPhase cleared it, or the owner set it. Returns
  // the drawn action, null when none was.
  const MstEnemyAction* Draw(EnemyActionSelector& selector, std::span<const Entry> table) {
    const MstEnemyAction* action = enemy_kind::DrawAction(selector);
    if (action != nullptr) Take(enemy_kind::ActionNo(*action), table);
    return action;
  }
  // The step's draw when no action runs: false when the owner's template
  // lacks its lottery (warned once through warned; the owner idles, still
  // hittable), true otherwise. After a draw, drawn(action) runs with the
  // drawn action (null when none was drawn), for what a class does on every
  // draw beyond the mapping.
  template <class Drawn = void (*)(const MstEnemyAction*)>
  bool DrawIfIdle(
      const engine::Component& owner, EnemyActionSelector* selector, bool& warned,
      std::span<const Entry> table, Drawn drawn = [](const MstEnemyAction*) {}) {
    if (Running()) return true;
    EnemyActionSelector* s = enemy_kind::SelectorOf(owner, selector, warned);
    if (s == nullptr) return false;
    drawn(Draw(*s, table));
    return true;
  }
  // Draw's mapping alone: the state listed for action_no, else None, from phase 0.
  void Take(int action_no, std::span<const Entry> table) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [action_no](const Entry& e) { return e.actionNo == action_no; });
    state = it != table.end() ? it->state : STATE{};
    phase = PHASE{};
  }

  // The phase read or set as an enumeration of the action's own phases,
  // for an action whose phases the class names apart from PHASE.
  template <class P>
  P PhaseAs() const {
    return static_cast<P>(static_cast<int>(phase));
  }
  template <class P>
  void SetPhase(P p) {
    phase = static_cast<PHASE>(static_cast<int>(p));
  }

  // The next phase, counted from 0.
  void ProgressPhase() {
    phase = static_cast<PHASE>(static_cast<int>(phase) + 1);
    cnt = 0;
  }
  // No action: the next step draws.
  void ResetPhase() {
    state = STATE{};
    phase = PHASE{};
    cnt = 0;
  }

  // A wait of n steps: false (and the count raised) while the count is below
  // n, true once it has reached it, so a wait of n takes n + 1 calls
  // counting the one that ends it. The count is not raised on that call.
  bool Wait(int n) {
    if (cnt < n) {
      ++cnt;
      return false;
    }
    return true;
  }
  // Whether the count falls on an interval of n steps. A modulo of 0 is the
  // count itself, so an interval of 0 fires on count 0 only.
  bool Every(int n) const { return enemy_kind::Mod(cnt, n) == 0; }

  // The stun rule: an action of the interruptible list ends (no action, the
  // next step after the stun draws again); any other action resumes at its
  // phase and count when the stun ends. True when the action was ended.
  bool OnStun(std::initializer_list<STATE> interruptible) {
    if (!Running() || std::find(interruptible.begin(), interruptible.end(), state) == interruptible.end())
      return false;
    ResetPhase();
    return true;
  }
};

}  // namespace game
