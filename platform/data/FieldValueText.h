#pragma once

#include "platform/fields/FieldValue.h"

#include <string>

namespace Platform {

// A field's value as JSON text, written the way level data writes it: a template, clip
// or material by its file, a link by the path of the object it names now (null for a
// recipe's link, which names no live object), layers by their names.
std::string FieldValueText(const FieldValue& value);

}  // namespace Platform
