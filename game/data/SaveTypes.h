#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/codec/MessagePack.h"

// Enumerations stored in the save file and the shapes its records use for
// values that may be absent. Stored enumerations are their integer values.
namespace game {

// Tutorial progress of the account.
enum class TutorialState : int {
  None = 0,
  Prologue = 1,
  TutorialBattle = 2,
  TowerGet = 3,
  TalkTowerAndZazir = 4,
  Finished = 5
};

// The player's language. The common messages always read the "message" column.
enum class LanguageType : int {
  Japanese = 0,
  English = 1,
  Chinese_Symple = 2,
  Chinese_Traditional = 3,
  Korean = 4,
  Portuguese = 5,
  French = 6,
  Italian = 7,
  Spanish = 8
};

// A saved string that may be absent (nil in the file), told apart from "".
using SaveString = std::optional<std::string>;
// A saved list that may be absent (nil in the file), told apart from an empty one.
template <class T>
using SaveList = std::optional<std::vector<T>>;
// A saved integer dictionary in insertion order that may be absent.
using SaveIntMap = std::optional<engine::InsertionMap<int, int>>;

// The list's entries; an absent list reads as empty.
template <class T>
std::span<const T> ListOrEmpty(const SaveList<T>& list) {
  return list ? std::span<const T>(*list) : std::span<const T>();
}
template <class T>
std::span<T> ListOrEmpty(SaveList<T>& list) {
  return list ? std::span<T>(*list) : std::span<T>();
}

// The list itself, made empty first when it is absent (an older file may lack it).
template <class T>
std::vector<T>& EnsureList(SaveList<T>& list) {
  if (!list) list.emplace();
  return *list;
}

inline engine::InsertionMap<int, int>& EnsureMap(SaveIntMap& map) {
  if (!map) map.emplace();
  return *map;
}

}  // namespace game
