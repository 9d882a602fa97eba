// The two photo-list patterns: addresses from origin_url, titles from a name
// element between modifytime and origin. The answer is decoded to UTF-8
// once, piece by piece, and both patterns run over the same decoded text;
// only the text still looked at is kept.
#include "download/photo_list.h"

#include <algorithm>

#include "facilities/pattern_replacement.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr const char* kAddressPattern = R"(<origin_url><!\[CDATA\[(.*?) \]\]></origin_url>)";
constexpr const char* kTitlePattern =
    R"(<modifytime>[^\s]*</modifytime>[\s\S]*?<name><!\[CDATA\[(.*?) \]\]></name>)"
    R"([\s\S]*?<origin>[^\s]*</origin>)";

// A whole answer is read in pieces of this size, so that its decoded text
// is never held whole.
constexpr size_t kPiece = 64 * 1024;

// Decoded text before the oldest place still looked at goes once it is at
// least this long and half of what is held.
constexpr size_t kDropAtLeast = 16 * 1024;

std::string Group(std::string_view text, size_t base, const StreamPattern::Match& m) {
  if (m.groupStart == kUnsetOffset) return std::string();
  return std::string(text.substr(m.groupStart - base, m.groupEnd - m.groupStart));
}

size_t Before(size_t position, size_t keep) { return position > keep ? position - keep : 0; }

}  // namespace

PhotoListReader::PhotoListReader(std::function<void(PhotoEntry)> onPhoto)
    : onPhoto_(std::move(onPhoto)) {
  addresses_.create(kAddressPattern);
  titles_.create(kTitlePattern);
}

void PhotoListReader::add(std::string_view piece) {
  // What is left undecoded holds no place to cut: only the piece is looked at.
  const size_t cut = LocalCutPoint(piece);
  undecoded_.append(piece);
  if (cut > 0) decode(undecoded_.size() - piece.size() + cut);
  match(false);
  pairReady(false);
  drop();
}

void PhotoListReader::finish() {
  decode(undecoded_.size());
  match(true);
  pairReady(true);
  // As many titles as addresses: the k-th title goes with the k-th address.
  // Otherwise each address takes the title of its own element: the text
  // after the previous address up to the end of this one. A title that
  // cannot be read (a line break in it, say) then costs only its own photo.
  const bool inOrder = titlesFound_ == addressesFound_;
  for (Waiting& photo : waiting_) {
    if (inOrder) {
      hand(photo.inOrder.value_or(std::string()), photo.address, true);
    } else {
      hand(photo.inElement.value_or(std::string()), photo.address, photo.inElement.has_value());
    }
  }
  waiting_.clear();
  if (inOrder) return;
  // Then the titles after the last address, which have none.
  StreamPattern tail;
  tail.create(kTitlePattern);
  const std::string_view rest = std::string_view(text_).substr(elementStart_ - base_);
  StreamPattern::Match m;
  while (tail.next(rest, 0, true, &m) == StreamPattern::Found::kMatch) {
    hand(Group(rest, 0, m), std::string_view(), true);
  }
}

void PhotoListReader::decode(size_t cut) {
  text_ += LocalToUtf8(std::string_view(undecoded_).substr(0, cut));
  undecoded_.erase(0, cut);
}

void PhotoListReader::match(bool ended) {
  collect(addresses_, ended, &addressQueue_, &addressesFound_);
  collect(titles_, ended, &titleQueue_, &titlesFound_);
}

void PhotoListReader::collect(StreamPattern& pattern, bool ended, std::deque<Capture>* into,
                              size_t* found) {
  StreamPattern::Match m;
  while (pattern.next(text_, base_, ended, &m) == StreamPattern::Found::kMatch) {
    into->push_back({m.start, m.end, Group(text_, base_, m)});
    ++*found;
  }
}

// Pairs each address with the title of the same rank once both are known
// (or no more titles can come), and with the first title of its own
// element. When the two agree, both ways of pairing give this photo, and it
// is handed on now, unless one before it waits.
void PhotoListReader::pairReady(bool titlesEnded) {
  while (!addressQueue_.empty()) {
    if (titleQueue_.empty() && !titlesEnded) return;
    Capture& address = addressQueue_.front();
    const Capture* title = titleQueue_.empty() ? nullptr : &titleQueue_.front();
    // While every photo before is in step, a title of this rank inside this
    // element is also the element's first title.
    const bool inStep = waiting_.empty() && title != nullptr && title->start >= elementStart_ &&
                        title->end <= address.end;
    std::optional<std::string> own;
    if (inStep) {
      own = title->text;
    } else {
      own = firstTitle(elementStart_, address.end);
    }
    if (waiting_.empty() && title != nullptr && own == title->text) {
      hand(title->text, address.text, true);
    } else {
      std::optional<std::string> inOrder;
      if (title != nullptr) inOrder = title->text;
      waiting_.push_back({std::move(address.text), std::move(inOrder), std::move(own)});
    }
    elementStart_ = address.end;
    addressQueue_.pop_front();
    if (title != nullptr) titleQueue_.pop_front();
  }
}

std::optional<std::string> PhotoListReader::firstTitle(size_t from, size_t to) const {
  const std::string_view element = std::string_view(text_).substr(from - base_, to - from);
  StreamPattern::Match m;
  if (!titles_.first(element, &m)) return std::nullopt;
  return Group(element, 0, m);
}

void PhotoListReader::drop() {
  size_t keep = std::min({elementStart_, Before(addresses_.position(), addresses_.keepBefore()),
                          Before(titles_.position(), titles_.keepBefore())});
  if (keep <= base_) return;
  while (keep > base_ && (static_cast<unsigned char>(text_[keep - base_]) & 0xC0) == 0x80) --keep;
  const size_t unused = keep - base_;
  if (unused < kDropAtLeast || unused < text_.size() / 2) return;
  text_.erase(0, unused);
  base_ = keep;
}

void PhotoListReader::hand(std::string_view title, std::string_view address, bool titled) {
  onPhoto_(PhotoEntry{Utf8ToLocal(title), Utf8ToLocal(address), titled});
}

PhotoList ParsePhotoList(const std::string& answer) {
  PhotoList list;
  PhotoListReader reader([&list](PhotoEntry photo) { list.photos.push_back(std::move(photo)); });
  for (size_t at = 0; at < answer.size(); at += kPiece) {
    reader.add(std::string_view(answer).substr(at, kPiece));
  }
  reader.finish();
  list.titleCount = reader.titleCount();
  list.addressCount = reader.addressCount();
  return list;
}

}  // namespace qz
