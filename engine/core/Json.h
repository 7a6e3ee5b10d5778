#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The JSON library, with its reader and writer compiled once, in the engine
// (JsonParser*.cpp, JsonSerializer.cpp), rather than in every file that
// parses a text or dumps a value: include this header, not
// <nlohmann/json.hpp>. The input kinds are those parse is handed here: a
// stream, a character range (a string view, a literal) and a std::string.
extern template class nlohmann::detail::serializer<nlohmann::json>;
extern template class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::input_stream_adapter>;
extern template class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::input_stream_adapter>;
extern template class nlohmann::detail::lexer<nlohmann::json,
                                              nlohmann::detail::iterator_input_adapter<const char*>>;
extern template class nlohmann::detail::parser<nlohmann::json,
                                               nlohmann::detail::iterator_input_adapter<const char*>>;
extern template class nlohmann::detail::lexer<
    nlohmann::json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
extern template class nlohmann::detail::parser<
    nlohmann::json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
