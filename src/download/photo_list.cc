// The two photo-list patterns: addresses from origin_url, titles from a name
// element between modifytime and origin. The answer is decoded to UTF-8
// once, piece by piece; the address pattern runs over the whole decoded
// text, the title pattern inside each photo's element, which a light read
// of the tags finds. Only the text still looked at is kept.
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

// An end tag closes the open element of its name among the innermost ones
// only; one that matches none of them is passed over.
constexpr size_t kEndTagReach = 64;

// Long enough to tell "<![CDATA[" from other constructs at a piece's end.
constexpr size_t kLongestOpening = 9;

std::string Group(std::string_view text, size_t base, const StreamPattern::Match& m) {
  if (m.groupStart == kUnsetOffset) return std::string();
  return std::string(text.substr(m.groupStart - base, m.groupEnd - m.groupStart));
}

/// The text of the first element name in element ("<name>text</name>"),
/// a CDATA section's without its last blank; empty when there is none.
std::string_view ElementText(std::string_view element, std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const size_t at = element.find(open);
  if (at == std::string_view::npos) return {};
  const size_t start = at + open.size();
  const size_t end = element.find("</" + std::string(name) + ">", start);
  if (end == std::string_view::npos) return {};
  std::string_view text = element.substr(start, end - start);
  constexpr std::string_view kCdataOpen = "<![CDATA[", kCdataEnd = "]]>";
  if (text.substr(0, kCdataOpen.size()) == kCdataOpen && text.size() >= 12 &&
      text.substr(text.size() - kCdataEnd.size()) == kCdataEnd) {
    text = text.substr(kCdataOpen.size(), text.size() - kCdataOpen.size() - kCdataEnd.size());
    if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  return text;
}

int Pixels(std::string_view text) {
  if (text.empty() || text.size() > 6) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value > 0 ? value : -1;
}

/// What the classic list says of a photo in its element's text (UTF-8):
/// its description, its modification time (the only time it gives, so
/// taken as the upload's), its size in pixels.
void ReadFacts(std::string_view element, PhotoFacts* facts) {
  facts->description = std::string(ElementText(element, "desc"));
  facts->uploaded = ListTime(ElementText(element, "modifytime"));
  facts->width = Pixels(ElementText(element, "width"));
  facts->height = Pixels(ElementText(element, "height"));
}

size_t Before(size_t position, size_t keep) { return position > keep ? position - keep : 0; }

bool EndsName(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

bool StartsName(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

std::string LowerName(std::string_view tag) {
  std::string name;
  for (char c : tag) {
    if (EndsName(c)) break;
    name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

PhotoListReader::PhotoListReader(std::function<void(PhotoEntry)> onPhoto)
    : onPhoto_(std::move(onPhoto)) {
  addresses_.create(kAddressPattern);
  titles_.create(kTitlePattern);
  open_.emplace_back();  // the answer itself holds what no element holds
}

void PhotoListReader::add(std::string_view piece) {
  // What is left undecoded holds no place to cut: only the piece is looked at.
  const size_t cut = LocalCutPoint(piece);
  undecoded_.append(piece);
  if (cut > 0) decode(undecoded_.size() - piece.size() + cut);
  match(false);
  drop();
}

void PhotoListReader::finish() {
  decode(undecoded_.size());
  match(true);
  const size_t end = base_ + text_.size();
  while (!addressQueue_.empty()) {
    attach(std::move(addressQueue_.front()));
    addressQueue_.pop_front();
  }
  while (!open_.empty()) close(end);
}

void PhotoListReader::decode(size_t cut) {
  text_ += LocalToUtf8(std::string_view(undecoded_).substr(0, cut));
  undecoded_.erase(0, cut);
}

void PhotoListReader::match(bool ended) {
  StreamPattern::Match m;
  while (addresses_.next(text_, base_, ended, &m) == StreamPattern::Found::kMatch) {
    addressQueue_.push_back({m.start, m.end, Group(text_, base_, m)});
    ++addressesFound_;
  }
  scan(ended);
}

// Reads the tags up to where the address pattern has decided, so that each
// address is given to the element open where it starts.
void PhotoListReader::scan(bool ended) {
  const size_t end = base_ + text_.size();
  const size_t limit = ended ? end : std::min(end, addresses_.position());
  while (true) {
    const size_t lt = text_.find('<', scanned_ - base_);
    const size_t p = lt == std::string::npos ? end : base_ + lt;
    if (p >= limit) {
      scanned_ = std::min(p, end);
      return;
    }
    while (!addressQueue_.empty() && addressQueue_.front().start <= p) {
      attach(std::move(addressQueue_.front()));
      addressQueue_.pop_front();
    }
    const std::string_view tag = std::string_view(text_).substr(p - base_);
    if (!ended && (tag.size() < 2 || (tag[1] == '!' && tag.size() < kLongestOpening))) {
      scanned_ = p;
      return;
    }
    std::string_view opening;
    std::string_view closing = ">";
    if (StartsWith(tag, "<![CDATA[")) {
      opening = "<![CDATA[";
      closing = "]]>";
    } else if (StartsWith(tag, "<!--")) {
      opening = "<!--";
      closing = "-->";
    } else if (StartsWith(tag, "<?")) {
      opening = "<?";
      closing = "?>";
    } else if (StartsWith(tag, "<!") || StartsWith(tag, "</")) {
      opening = tag.substr(0, 2);
    } else if (tag.size() > 1 && StartsName(tag[1])) {
      opening = "<";
    } else {
      scanned_ = p + 1;  // a '<' that starts no tag
      continue;
    }
    // Where the search for the closing text goes on when the last piece cut it.
    const size_t from = std::max(p + opening.size(), waitFrom_);
    const size_t found = text_.find(closing, from - base_);
    if (found == std::string::npos) {
      if (ended) {
        scanned_ = end;  // a construct the answer never closes
        return;
      }
      waitFrom_ = std::max(p + opening.size(), end - std::min(end, closing.size() - 1));
      scanned_ = p;
      return;
    }
    waitFrom_ = 0;
    const size_t after = base_ + found + closing.size();
    if (opening == "</") {
      const std::string name = LowerName(tag.substr(2));
      for (size_t i = open_.size() - 1, reach = 0; i > 0 && reach < kEndTagReach; --i, ++reach) {
        if (open_[i].name != name) continue;
        while (open_.size() > i + 1) close(p);  // left open inside it
        close(after);
        break;
      }
    } else if (opening == "<") {
      const std::string name = LowerName(tag.substr(1));
      if (name == "modifytime" || name == "origin_url") {
        Open& holder = open_.back();
        if (holder.fieldsFrom == kNone) holder.fieldsFrom = p;
      }
      if (text_[found - 1] != '/') {
        open_.emplace_back();
        open_.back().name = name;
      }
    }
    scanned_ = after;
  }
}

// The element open where the address starts holds it. When it already
// holds one, that one's part of the element ends here.
void PhotoListReader::attach(Capture address) {
  Open& holder = open_.back();
  if (holder.fieldsFrom == kNone) holder.fieldsFrom = address.start;
  if (holder.pending) {
    const size_t to = holder.pending->end;
    Capture earlier = std::move(*holder.pending);
    std::optional<std::string> title;
    if (!holder.holdsPhotoElements) title = firstTitle(holder.partFrom, to);
    if (title) ++titlesFound_;
    hand(title.value_or(std::string()), earlier.text, title.has_value(), holder.partFrom, to);
    holder.partFrom = std::max(holder.partFrom, to);
  } else {
    holder.partFrom = holder.fieldsFrom;
  }
  holder.pending = std::move(address);
  holder.hadAddress = true;
}

void PhotoListReader::close(size_t end) {
  Open element = std::move(open_.back());
  open_.pop_back();
  if (element.pending) {
    std::optional<std::string> title;
    if (!element.holdsPhotoElements) title = firstTitle(element.partFrom, end);
    if (title) ++titlesFound_;
    hand(title.value_or(std::string()), element.pending->text, title.has_value(),
         element.partFrom, end);
  } else if (!element.hadAddress && !element.holdsPhotoElements && element.fieldsFrom != kNone &&
             element.fieldsFrom < end) {
    // Titles of an element without an address: photos without one.
    const std::string_view text =
        std::string_view(text_).substr(element.fieldsFrom - base_, end - element.fieldsFrom);
    StreamPattern titles;
    titles.create(kTitlePattern);
    StreamPattern::Match m;
    while (titles.next(text, 0, true, &m) == StreamPattern::Found::kMatch) {
      ++titlesFound_;
      hand(Group(text, 0, m), std::string_view(), true);
    }
  }
  if (open_.empty()) return;
  Open& parent = open_.back();
  if (element.fieldsFrom != kNone || element.holdsPhotoElements) {
    // Photos of their own: the parent lends them no title, and its text
    // before is looked at no more unless an address of its own comes.
    parent.holdsPhotoElements = true;
    if (!parent.hadAddress) parent.fieldsFrom = kNone;
  }
}

std::optional<std::string> PhotoListReader::firstTitle(size_t from, size_t to) const {
  if (to <= from) return std::nullopt;
  const std::string_view element = std::string_view(text_).substr(from - base_, to - from);
  StreamPattern::Match m;
  if (!titles_.first(element, &m)) return std::nullopt;
  return Group(element, 0, m);
}

void PhotoListReader::drop() {
  size_t keep = std::min(scanned_, Before(addresses_.position(), addresses_.keepBefore()));
  for (const Open& element : open_) {
    if (element.holdsPhotoElements) continue;
    if (element.pending) keep = std::min(keep, element.partFrom);
    if (element.fieldsFrom != kNone) keep = std::min(keep, element.fieldsFrom);
  }
  if (keep <= base_) return;
  while (keep > base_ && (static_cast<unsigned char>(text_[keep - base_]) & 0xC0) == 0x80) --keep;
  const size_t unused = keep - base_;
  if (unused < kDropAtLeast || unused < text_.size() / 2) return;
  text_.erase(0, unused);
  base_ = keep;
}

void PhotoListReader::hand(std::string_view title, std::string_view address, bool titled,
                           size_t from, size_t to) {
  PhotoEntry photo{Utf8ToLocal(title), Utf8ToLocal(address), titled};
  if (to > from) ReadFacts(std::string_view(text_).substr(from - base_, to - from), &photo.facts);
  onPhoto_(std::move(photo));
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
