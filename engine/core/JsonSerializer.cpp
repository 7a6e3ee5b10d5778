// The JSON writer, compiled once (engine/core/Json.h).
#include "engine/core/Json.h"

template class nlohmann::detail::serializer<nlohmann::json>;
