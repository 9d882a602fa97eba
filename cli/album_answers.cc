// --answer: reading, matching to the album rows, wiping.
#include "cli/album_answers.h"

#include <cstring>

#include "engine/secrets.h"
#include "text/code_page.h"

namespace qz {
namespace {

/// Zeroes what follows the first "=" of text.
void ZeroAfterEquals(char* text) {
  char* equals = std::strchr(text, '=');
  if (equals != nullptr) EraseSecret(equals + 1, std::strlen(equals + 1));
}

}  // namespace

bool ReadGivenAnswers(const std::vector<std::string>& values, std::vector<GivenAnswer>* answers,
                      std::string* err) {
  for (const std::string& value : values) {
    const size_t equals = value.find('=');
    if (equals == 0 || equals == std::string::npos || equals + 1 == value.size()) {
      *err = "--answer needs ALBUM=TEXT (the album's id or name, then its password or answer)";
      return false;
    }
    answers->push_back({value.substr(0, equals), value.substr(equals + 1)});
  }
  return true;
}

bool AnswersByAlbumId(const std::vector<GivenAnswer>& given, const std::vector<AlbumRow>& albums,
                      std::map<std::string, std::string>* byId, std::string* unknown) {
  for (const GivenAnswer& answer : given) {
    const std::string album = Utf8ToLocal(answer.album);
    std::vector<std::string> ids;
    for (const AlbumRow& row : albums) {
      if (row.id == album) ids.push_back(row.id);
    }
    // A name may be shared by several albums: the answer goes to each.
    if (ids.empty()) {
      for (const AlbumRow& row : albums) {
        if (row.name == album) ids.push_back(row.id);
      }
    }
    if (ids.empty()) {
      *unknown = answer.album;
      return false;
    }
    for (const std::string& id : ids) {
      std::string& held = (*byId)[id];
      WipeText(&held);
      held = Utf8ToLocal(answer.text);
    }
  }
  return true;
}

void WipeAnswers(std::vector<GivenAnswer>* given) {
  for (GivenAnswer& answer : *given) WipeText(&answer.text);
}

void WipeAnswers(std::map<std::string, std::string>* byId) {
  for (auto& entry : *byId) WipeText(&entry.second);
}

void HideAnswerArguments(int argc, char** argv) {
  static const char kOption[] = "--answer";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return;
    if (std::strcmp(argv[i], kOption) == 0 && i + 1 < argc) {
      ZeroAfterEquals(argv[++i]);
    } else if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0 &&
               argv[i][sizeof kOption - 1] == '=') {
      ZeroAfterEquals(argv[i] + sizeof kOption);
    }
  }
}

}  // namespace qz
