// The question and answer of a locked album.
#include "sim/album_locks.h"

#include <json-c/json.h>

#include <cctype>

#include "sim/md5.h"

namespace qz::sim {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

const SimLock* LockOf(const std::map<std::string, SimLock>& locks, const std::string& id) {
  const auto found = locks.find(id);
  return found == locks.end() ? nullptr : &found->second;
}

std::string QuestionMember(const SimLock* lock) {
  if (lock == nullptr || lock->question.empty()) return {};
  json_object* text =
      json_object_new_string_len(lock->question.data(), static_cast<int>(lock->question.size()));
  const std::string out =
      std::string(",\"question\":") + json_object_to_json_string_ext(text, JSON_C_TO_STRING_PLAIN);
  json_object_put(text);
  return out;
}

bool AnswerOpens(const SimLock* lock, const httplib::Request& req) {
  if (lock == nullptr || !req.has_param("answer")) return false;
  if (req.get_param_value("question") != lock->question) return false;
  return SameIgnoringCase(req.get_param_value("answer"), HexUpper(Md5(lock->answer)));
}

}  // namespace qz::sim
