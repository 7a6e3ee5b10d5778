#pragma once

namespace engine {
class World;
}

// The pass phrases of the save tests and the setting up of a World to save
// on, kept apart from the save fixture so that neither the cipher tests nor
// every save test compile the settings' and master tables' headers.
namespace game::save_file_test {

// Made-up pass phrases for tests only.
inline constexpr const char* kKeyPhrase = "test-key-phrase-made-up";
inline constexpr const char* kIvPhrase = "iv-only";

// Sets the pass phrases and the item rows every save here uses; false when a
// row is refused.
bool PrepareSaveWorld(engine::World& world);

}  // namespace game::save_file_test
