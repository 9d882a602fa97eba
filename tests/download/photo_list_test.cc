// The photo list read in pieces against the pairing rule read off the whole
// answer at once with the whole-text matcher, for answers of one <pic>
// element per photo: each address with the first title inside its own
// element, whatever the order of the fields there; titles of elements
// without an address, and outside every element, as photos without one.
// Also when photos are handed on (each once its element is in), and a table
// of field orders, letter cases and roots with titles the pattern reads and
// cannot read, whose titles are those node's RegExp captures in one element.
#include "download/photo_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "facilities/pattern_matcher.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr const char* kAddress = R"(<origin_url><!\[CDATA\[(.*?) \]\]></origin_url>)";
constexpr const char* kTitle =
    R"(<modifytime>[^\s]*</modifytime>[\s\S]*?<name><!\[CDATA\[(.*?) \]\]></name>)"
    R"([\s\S]*?<origin>[^\s]*</origin>)";

struct Photo {
  std::string title;
  std::string address;
  bool titled = true;
  bool operator==(const Photo&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Photo& p) {
  return out << "{" << LocalToUtf8(p.title) << ", " << p.address << (p.titled ? "" : ", untitled")
             << "}";
}

std::vector<std::string> All(const char* pattern, const std::string& text) {
  PatternMatcher matcher;
  matcher.create(pattern);
  matcher.execute(text);
  return matcher.subMatches(1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<Photo> ByTheRule(const std::string& answer) {
  const std::string lower = Lower(answer);
  std::vector<Photo> photos;
  std::string outside;
  size_t at = 0;
  while (true) {
    const size_t open = lower.find("<pic>", at);
    outside += answer.substr(at, open == std::string::npos ? std::string::npos : open - at);
    if (open == std::string::npos) break;
    size_t close = lower.find("</pic>", open);
    close = close == std::string::npos ? answer.size() : close + 6;
    const std::string element = answer.substr(open, close - open);
    const std::vector<std::string> addresses = All(kAddress, element);
    const std::vector<std::string> titles = All(kTitle, element);
    if (addresses.empty()) {
      for (const std::string& t : titles) photos.push_back({t, ""});
    } else {
      // One address an element in these answers.
      photos.push_back({titles.empty() ? "" : titles[0], addresses[0], !titles.empty()});
    }
    at = close;
  }
  for (const std::string& t : All(kTitle, outside)) photos.push_back({t, ""});
  return photos;
}

std::vector<Photo> Read(const std::string& answer, size_t piece) {
  std::vector<Photo> photos;
  PhotoListReader reader([&photos](PhotoEntry p) {
    photos.push_back({p.title, p.address, p.titled});
  });
  for (size_t at = 0; at < answer.size(); at += piece) {
    reader.add(std::string_view(answer).substr(at, piece));
  }
  reader.finish();
  return photos;
}

std::string Head() {
  return "<?xml version=\"1.0\" encoding=\"gbk\"?>\n<data>\n<picnum>9</picnum>\n";
}

// One element; parts left out or changed by the flags.
std::string Element(const std::string& title, const std::string& address, bool withName = true,
                    bool withOrigin = true, bool withAddress = true) {
  std::string e = "<pic>\n<modifytime>2012-01-01</modifytime>\n<pictype>1</pictype>\n";
  if (withName) e += "<name><![CDATA[" + Utf8ToLocal(title) + " ]]></name>\n";
  e += "<desc><![CDATA[ ]]></desc>\n";
  if (withOrigin) e += "<origin>1</origin>\n";
  if (withAddress) e += "<origin_url><![CDATA[" + address + " ]]></origin_url>\n";
  return e + "<width>640</width></pic>\n";
}

// An element with origin after origin_url.
std::string OriginLast(const std::string& title, const std::string& address) {
  return "<pic>\n<modifytime>2012-01-01</modifytime>\n<name><![CDATA[" + Utf8ToLocal(title) +
         " ]]></name>\n<origin_url><![CDATA[" + address +
         " ]]></origin_url>\n<origin>1</origin>\n</pic>\n";
}

std::string Regular(int from, int to) {
  std::string s;
  for (int k = from; k <= to; ++k) {
    s += Element("海边 " + std::to_string(k), "http://p/" + std::to_string(k) + ".jpg");
  }
  return s;
}

struct Case {
  const char* name;
  std::string answer;
};

std::vector<Case> Cases() {
  const std::string tail = "</data>\n";
  return {
      {"every element whole", Head() + Regular(1, 3) + Element("😀 照片", "http://p/4") + tail},
      {"a title with a line break",
       Head() + Regular(1, 2) + Element("p3\nline", "http://p/3") + Regular(4, 5) + tail},
      {"a name left out, a title after the last address: counts agree, titles stay in place",
       Head() + Regular(1, 1) + Element("", "http://p/2", false) + Regular(3, 4) +
           Element("extra", "", true, true, false) + tail},
      {"titles after the last address", Head() + Regular(1, 3) +
                                            Element("x1", "", true, true, false) +
                                            Element("x2", "", true, true, false) + tail},
      {"an origin left out: that title reaches into the next element",
       Head() + Regular(1, 1) + Element("t2", "http://p/2", true, false) + Regular(3, 4) + tail},
      {"two origins left out, then an extra title",
       Head() + Element("t1", "http://p/1", true, false) +
           Element("t2", "http://p/2", true, false) + Regular(3, 3) +
           Element("x", "", true, true, false) + tail},
      {"a name left out, two titles in the next element, an extra title: counts differ",
       Head() + Regular(1, 1) + Element("", "http://p/2", false) +
           Element("t3a", "", true, true, false) + Element("t3b", "http://p/3") + Regular(4, 4) +
           Element("x", "", true, true, false) + tail},
      {"a name left out, two titles in the next element: counts agree",
       Head() + Regular(1, 1) + Element("", "http://p/2", false) +
           Element("t3a", "", true, true, false) + Element("t3b", "http://p/3") + Regular(4, 4) +
           tail},
      {"no addresses", Head() + Element("a", "", true, true, false) + tail},
      {"no titles",
       Head() + Element("", "http://p/1", false) + Element("", "http://p/2", false) + tail},
      {"a name without its blank first",
       Head() + "<modifytime>1</modifytime><name><![CDATA[open]]></name>" + Regular(1, 3) + tail},
      {"upper-case tags, CRLF",
       "<PIC>\r\n<MODIFYTIME>1</MODIFYTIME>\r\n<NAME><![CDATA[a ]]></NAME>\r\n<ORIGIN>1</ORIGIN>"
       "\r\n<ORIGIN_URL><![CDATA[http://p/1 ]]></ORIGIN_URL>\r\n</PIC>\r\n" +
           Regular(2, 3)},
      {"2000 elements", Head() + Regular(1, 2000) + tail},
      {"2000 elements, the 1000th out of step",
       Head() + Regular(1, 999) + Element("a\nb", "http://p/1000") + Regular(1001, 2000) + tail},
      {"origin after origin_url, a title with a line break",
       Head() + OriginLast("t1", "http://p/1") + OriginLast("t2\nx", "http://p/2") +
           OriginLast("t3", "http://p/3") + tail},
      {"nothing", ""},
      {"a cut element", Head() + Regular(1, 2) + "<pic><modifytime>1</modifytime><name><![CDA"},
  };
}

TEST(PhotoListTest, PiecesPairAsTheWholeAnswer) {
  for (const Case& c : Cases()) {
    const std::vector<Photo> expected = ByTheRule(c.answer);
    for (size_t piece : {size_t{1}, size_t{7}, size_t{300}, size_t{4096}, c.answer.size() + 1}) {
      if (piece == 1 && c.answer.size() > 10000) continue;  // the long ones in larger pieces
      EXPECT_EQ(Read(c.answer, piece), expected) << c.name << ", pieces of " << piece;
    }
    const PhotoList whole = ParsePhotoList(c.answer);
    std::vector<Photo> parsed;
    for (const PhotoEntry& p : whole.photos) parsed.push_back({p.title, p.address, p.titled});
    EXPECT_EQ(parsed, expected) << c.name;
  }
}

// Each photo is handed on once its element is in, whether or not its title
// can be read and wherever its origin stands.
TEST(PhotoListTest, PhotosAreHandedOnAsTheirElementsArrive) {
  struct Flow {
    const char* name;
    std::vector<std::string> elements;
    std::vector<size_t> handedAfter;  // photos handed on after each element
  };
  const std::vector<Flow> flows = {
      {"whole elements",
       {Element("a", "http://p/1"), Element("b", "http://p/2"), Element("c", "http://p/3")},
       {1, 2, 3}},
      {"the second without a readable title",
       {Element("a", "http://p/1"), Element("b\nb", "http://p/2"), Element("c", "http://p/3")},
       {1, 2, 3}},
      {"origin after origin_url",
       {OriginLast("a", "http://p/1"), OriginLast("b\nb", "http://p/2"),
        OriginLast("c", "http://p/3")},
       {1, 2, 3}},
  };
  for (const Flow& flow : flows) {
    std::vector<std::string> handed;
    PhotoListReader reader([&handed](PhotoEntry p) { handed.push_back(p.address); });
    reader.add(Head());
    for (size_t k = 0; k < flow.elements.size(); ++k) {
      reader.add(flow.elements[k]);
      EXPECT_EQ(handed.size(), flow.handedAfter[k]) << flow.name << ", element " << k + 1;
    }
    reader.add("</data>\n");
    reader.finish();
    EXPECT_EQ(handed, (std::vector<std::string>{"http://p/1", "http://p/2", "http://p/3"}))
        << flow.name;
  }
}

// Field orders x letter cases x roots, over four photos: a title the
// pattern reads, one with a line break, one without the blank before "]]>"
// and a last one it reads. What the title pattern captures inside one
// element, in each order, is what node's RegExp gives (/gim): "t1" for a
// readable title with modifytime, name and origin in that order, nothing
// for the other two titles, nothing when origin comes before name. A title
// not read leaves its photo untitled; none is borrowed, none is left over.
TEST(PhotoListTest, EachPhotoKeepsTheTitleOfItsOwnElement) {
  struct Order {
    const char* name;
    const char* fields;  // m modifytime, n name, o origin, u origin_url
    bool readable;       // modifytime, name, origin in that order
  };
  const std::vector<Order> orders = {
      {"origin before origin_url", "mnou", true},
      {"origin after origin_url", "mnuo", true},
      {"origin_url first", "umno", true},
      {"origin_url between modifytime and name", "muno", true},
      {"origin before name", "monu", false},
  };
  struct Root {
    const char* open;
    const char* close;
  };
  const std::vector<Root> roots = {
      {"<data>", "</data>"}, {"<DATA>", "</DATA>"}, {"<Data code=\"0\">", "</Data>"}, {"", ""}};
  const std::vector<std::string> titles = {"山 1 ", "两\n行 ", "无空格", "海 4 "};
  for (const Order& order : orders) {
    for (bool upper : {false, true}) {
      for (const Root& root : roots) {
        std::string answer = "<?xml version=\"1.0\" encoding=\"gbk\"?>\n" + std::string(root.open) +
                             "\n<picnum>4</picnum>\n";
        for (size_t k = 0; k < titles.size(); ++k) {
          std::string e = "<pic>\n";
          for (const char* f = order.fields; *f; ++f) {
            if (*f == 'm') e += "<modifytime>2012-01-0" + std::to_string(k + 1) + "</modifytime>\n";
            if (*f == 'n') e += "<name><![CDATA[" + Utf8ToLocal(titles[k]) + "]]></name>\n";
            if (*f == 'o') e += "<origin>1</origin>\n";
            if (*f == 'u')
              e += "<origin_url><![CDATA[http://p/" + std::to_string(k + 1) + " ]]></origin_url>\n";
          }
          e += "<width>640</width>\n</pic>\n";
          if (upper) {  // tags in upper case, texts as they are
            for (const char* tag :
                 {"pic>", "modifytime>", "name>", "origin>", "origin_url>", "width>"}) {
              std::string up = Lower(tag);
              for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
              for (size_t at = e.find(tag); at != std::string::npos; at = e.find(tag, at + 1))
                e.replace(at, up.size(), up);
            }
          }
          answer += e;
        }
        answer += std::string(root.close) + "\n";
        const std::string what = std::string(order.name) + (upper ? ", upper case" : "") +
                                 ", root " + (*root.open ? root.open : "none");
        std::vector<Photo> expected = {
            {order.readable ? "山 1" : "", "http://p/1", order.readable},
            {"", "http://p/2", false},
            {"", "http://p/3", false},
            {order.readable ? "海 4" : "", "http://p/4", order.readable}};
        for (Photo& p : expected) p.title = Utf8ToLocal(p.title);
        for (size_t piece : {size_t{5}, size_t{64}, answer.size() + 1})
          EXPECT_EQ(Read(answer, piece), expected) << what << ", pieces of " << piece;
        const PhotoList list = ParsePhotoList(answer);
        EXPECT_EQ(list.addressCount, 4u) << what;
        EXPECT_EQ(list.titleCount, order.readable ? 2u : 0u) << what;
      }
    }
  }
}

}  // namespace
}  // namespace qz
