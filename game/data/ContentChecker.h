#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/data/ContentCheck.h"

// The reference checker that the sources of CheckContent share: one walk of
// the master tables per group of tables, each group in a source of its own.
namespace game::content_check {

// What a reference value of 0 (or less) means for its field.
enum class Zero {
  Broken,         // every value must name a row
  IsNone,         // 0 means "none"
  NonPositiveAny  // 0 or less means "any"
};

class Checker {
 public:
  explicit Checker(const MasterTables& tables) : tables_(tables) {}

  std::vector<ContentProblem> Take() { return std::move(problems_); }

  template <class R>
  bool Loaded() const {
    const MstTableBase* table = tables_.Find(R::kTable);
    return table != nullptr && table->IsLoaded();
  }

  // Calls f for every row of a loaded table, in file order.
  template <class R, class F>
  void Each(F&& f) {
    if (!Loaded<R>()) return;
    for (const R& row : tables_.Instance<R>().DataList()) f(row);
  }

  // The field of `row` must name a row of table T by T's key.
  template <class T, class R>
  void Ref(const R& row, std::string_view field, int value, Zero zero = Zero::Broken) {
    if (Skipped(value, zero) || !Loaded<T>()) return;
    if (tables_.Get<T>(value) == nullptr) Missing<R>(row, field, std::string(T::kTable) + " row", value);
  }

  // The field must name a group that some row of the group table carries.
  template <class R>
  void GroupRef(const R& row, std::string_view field, int value, const std::unordered_set<int>* groups,
                std::string_view what, Zero zero = Zero::Broken) {
    if (Skipped(value, zero) || groups == nullptr) return;
    if (groups->count(value) == 0) Missing<R>(row, field, std::string(what), value);
  }

  // Every group id of the rows of R, or null when R is not loaded.
  template <class R, class G>
  const std::unordered_set<int>* Groups(std::unordered_set<int>& out, G&& group_of) {
    if (!Loaded<R>()) return nullptr;
    for (const R& row : tables_.Instance<R>().DataList()) out.insert(group_of(row));
    return &out;
  }

  template <class R>
  void Report(const R& row, std::string_view field, std::string message) {
    problems_.push_back({std::string(R::kTable), KeyText(row.Key()), std::string(field), std::move(message)});
  }

  const MasterTables& tables() const { return tables_; }

 private:
  static bool Skipped(int value, Zero zero) {
    return (zero == Zero::IsNone && value == 0) || (zero == Zero::NonPositiveAny && value <= 0);
  }

  template <class R>
  void Missing(const R& row, std::string_view field, const std::string& what, int value) {
    Report(row, field, "names no " + what + " " + std::to_string(value));
  }

  const MasterTables& tables_;
  std::vector<ContentProblem> problems_;
};

// The groups of tables, run by CheckContent in this order. reward_groups:
// every MstReward group id, gathered once for the two groups naming them (null
// when MstReward is not loaded).
void CheckFamiliars(Checker& c);
void CheckBattle(Checker& c);
void CheckQuestsAndShop(Checker& c, const std::unordered_set<int>* reward_groups);
void CheckTalks(Checker& c, const std::unordered_set<int>* reward_groups);

}  // namespace game::content_check
