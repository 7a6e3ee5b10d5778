// The JSON reader of streams, compiled once (engine/core/Json.h).
#include "engine/core/Json.h"

template class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::input_stream_adapter>;
template class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::input_stream_adapter>;
