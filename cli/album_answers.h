// --answer ALBUM=TEXT: the passwords and answers of locked albums, matched
// to the albums listed, and kept out of sight while the program runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/engine_events.h"

namespace qz {

/// One --answer as given (UTF-8): the album's id or name, and the text.
struct GivenAnswer {
  std::string album, text;
};

/// Splits each value at its first "=" (a name holding "=" is given by its
/// id). False with *err, which names no answer, when one has no album or
/// no text.
bool ReadGivenAnswers(const std::vector<std::string>& values, std::vector<GivenAnswer>* answers,
                      std::string* err);

/// The answers by album id as a download request takes them (local code
/// page): each given album matched to the rows whose id, else whose name,
/// it equals. False with *unknown (the album as given) when one matches
/// none.
bool AnswersByAlbumId(const std::vector<GivenAnswer>& given, const std::vector<AlbumRow>& albums,
                      std::map<std::string, std::string>* byId, std::string* unknown);

/// Wipes the text of every answer.
void WipeAnswers(std::vector<GivenAnswer>* given);
void WipeAnswers(std::map<std::string, std::string>* byId);

/// Zeroes the TEXT of each --answer ALBUM=TEXT (or --answer=ALBUM=TEXT) in
/// argv once it has been parsed, so that the process list shows it no more.
void HideAnswerArguments(int argc, char** argv);

}  // namespace qz
