#pragma once
// The plain-text helpers of the loopback server (form bodies, identity
// texts, numbers), shared by its files and free of the JSON library.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::server_text {

// The parts of text between the separators: "a;;b" gives "a", "", "b".
std::vector<std::string> Split(const std::string& text, char sep);

// The form fields of a form-encoded body, in their order, names and values
// URL-decoded ("+" a space, "%XX" a byte; a malformed escape kept as it is).
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body);

// The form fields whose values the request log masks.
bool IsSecretField(const std::string& name);

// The identity text with its pass (the fourth part) masked.
std::string MaskIdentity(const std::string& plain);

// The whole of s as a decimal int, or def.
int ToInt(const std::string& s, int def);

}  // namespace tools::server_text
