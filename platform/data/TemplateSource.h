#pragma once

#include "platform/fields/FieldValue.h"

#include <string>
#include <string_view>

namespace Platform {

// Where a file being read gets the templates, animation clips and materials it names, by paths
// relative to its own folder. Each returns null and says why in `problem` when the path names no
// usable template; a named file with bad data throws its own DataError instead.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;

    // A template to expand inside the file: never one that is still loading.
    virtual TemplatePtr ForPlacement(std::string_view path, std::string& problem) = 0;
    // A template a field refers to: complete, with every required field set.
    virtual TemplatePtr ForField(std::string_view path, std::string& problem) = 0;
    // An animation clip a field refers to.
    virtual ClipPtr ForClip(std::string_view path, std::string& problem) = 0;
    // A material a field refers to.
    virtual MaterialPtr ForMaterial(std::string_view path, std::string& problem) = 0;
    // A picture (PNG) a field refers to.
    virtual SpritePtr ForSprite(std::string_view path, std::string& problem) = 0;
};

}  // namespace Platform
