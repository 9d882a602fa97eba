// Fields of today's JSON answers written in the forms a variant picked.
#pragma once

#include <cstdint>
#include <string>

#include "sim/variant.h"

namespace qz::sim {

/// text as a JSON string (json-c's escaping: "\/" for every slash).
std::string Quoted(const std::string& text);

class VariantFields {
 public:
  explicit VariantFields(const SimVariant& variant) : v_(variant) {}

  /// ,"name":1 (or "1", true; 0, "0", false), in the variant's flag form;
  /// empty for a flag that is off when the variant leaves those out.
  std::string flag(const char* name, bool on) const { return flag(name, on, v_.flags); }
  std::string flag(const char* name, bool on, FlagForm form) const;
  /// A flag that is never left out (allowAccess: absent would say nothing).
  std::string keptFlag(const char* name, bool on) const;
  /// ,"name":5 or ,"name":"5".
  std::string number(const char* name, int64_t value) const;
  /// An address as a JSON string in the variant's address form.
  std::string address(const std::string& url) const;

 private:
  static std::string FlagValue(bool on, FlagForm form);
  const SimVariant& v_;
};

}  // namespace qz::sim
