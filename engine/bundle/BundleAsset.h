#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Bundle;
class Log;
struct Template;
using TemplateRef = std::shared_ptr<const Template>;
struct AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Reading "the object named X" from an open bundle: the entry X itself when
// the bundle has one, otherwise X plus the first of the extensions the bundle
// holds. The text is a copy, valid after the bundle is closed. A bundle
// without such an entry, or an entry that cannot be read, gives nullopt and
// an error naming "<bundle>:<X>"; *source (when given) is set to
// "<bundle>:<entry>" for later messages.
std::optional<std::string> ReadBundleAsset(const Bundle& bundle, std::string_view name, Log& log,
                                           std::string* source = nullptr,
                                           std::initializer_list<std::string_view> extensions = {".json"});

// A template from the text of a resource or a bundle entry, with the checks
// of Resources::LoadTemplate: text that ParseOutsideJson refuses or a top
// level that is not an object gives null and an error naming source; the
// template's path is source.
TemplateRef TemplateFromText(std::string_view text, std::string source, Log& log);

// The template named name in the bundle (entry name + ".json" or name); null
// (logged) when missing or not a valid template.
TemplateRef LoadBundleTemplate(const Bundle& bundle, std::string_view name, Log& log);

// The clip named name in the bundle: a wave file (name + ".wav") or a clip
// description (name + ".json"); null (logged) when missing or unreadable.
// The clip's name is "<bundle>:<entry>".
AudioClipRef LoadBundleClip(const Bundle& bundle, std::string_view name, Log& log);

}  // namespace engine
