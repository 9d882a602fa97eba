// One text member of a pattern case (pattern_cases.inc), read with json-c.
#pragma once

#include <json-c/json.h>

#include <string>

namespace qz {

/// The member key of case o as text; empty when it is missing or null.
inline std::string Member(json_object* o, const char* key) {
  json_object* v = nullptr;
  if (!json_object_object_get_ex(o, key, &v) || json_object_is_type(v, json_type_null)) return "";
  return json_object_get_string(v);
}

}  // namespace qz
