#pragma once

namespace engine {
class World;
}

namespace testing_support {

// Moves every wave row of the area far past any time limit (the rest of the
// demo table as shipped), so that a test of the battle's clock, controls or
// continue runs on an empty field. Defined in tests/battle/HoldWaves.cpp: it
// reads the demo table from the content folder the battle test program is
// built with.
void HoldWaves(engine::World& world, int area_id);

}  // namespace testing_support
