// Album list retrieval: a QQ number to the rows of the album table.
#pragma once

#include <memory>
#include <string>

namespace qz {

/// Click handler of button 1011: checks edit 1010 and starts one retrieval
/// thread. A click while a retrieval runs is refused quietly.
void AlbumListCommand();
/// The retrieval itself, on the calling thread (the command's thread body).
void AlbumListWorker();
/// True while a retrieval started by AlbumListCommand runs.
bool AlbumListRunning();
/// Why the last retrieval gave no usable album list, in plain English: a
/// request failed or had an HTTP status other than 2xx, the answer was of
/// another shape, or the list did not come whole (the table then shows no
/// rows). Empty when the list came whole (it may hold no album).
std::string AlbumListProblem();

/// The text between the first startMarker and the first endMarker after it,
/// with the byte rules of the route answer (double-byte stepping).
std::string TextBetween(const std::string& text, const std::string& startMarker,
                        const std::string& endMarker);

/// The photo-list base address ("http://" + host + "/"), replaced as a whole
/// by each retrieval and safe to read from any thread.
std::string PhotoListBase();
void SetPhotoListBase(const std::string& base);

}  // namespace qz
