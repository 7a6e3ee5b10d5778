#pragma once
// The title fixture's look-up of open dialogs, apart from TitleTestWorld.h so
// that the tests that open no dialog do not compile the dialog root.
#include <vector>

#include "game/frame/dialogs/DialogRoot.h"
#include "tests/title/TitleTestWorld.h"

namespace title_test {

template <class D>
D* TitleTest::Open() {
  game::DialogRoot* root = game::DialogRoot::Instance(*W());
  if (root == nullptr) return nullptr;
  std::vector<D*> found;
  root->object().GetComponentsInChildren<D>(found, false);
  for (D* d : found)
    if (!d->IsFinished() && d->State() == game::DialogBase::STATE::WAIT) return d;
  return nullptr;
}

}  // namespace title_test
