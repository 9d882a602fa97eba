// The photo list read in pieces against the pairing rule read off the whole
// answer at once with the whole-text matcher: the k-th title with the k-th
// address when both patterns match as often; otherwise each address with
// the first title of its own element (the text after the previous address
// up to the end of this one), then the titles after the last address.
// Also when photos are handed on: each once its element is in, as long as
// no element before it is out of step.
#include "download/photo_list.h"

#include <gtest/gtest.h>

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

std::vector<Photo> ByTheRule(const std::string& answer) {
  PatternMatcher addresses;
  PatternMatcher titles;
  addresses.create(kAddress);
  titles.create(kTitle);
  const int na = addresses.execute(answer);
  const int nt = titles.execute(answer);
  std::vector<Photo> photos;
  if (na == nt) {
    for (int k = 1; k <= na; ++k)
      photos.push_back({titles.subMatch(k, 1), addresses.subMatch(k, 1)});
    return photos;
  }
  size_t start = 0;
  for (int k = 1; k <= na + 1; ++k) {
    size_t end = answer.size();
    if (k <= na) {
      const std::string value = addresses.matchValue(k);
      end = answer.find(value, start) + value.size();
    }
    PatternMatcher own;
    own.create(kTitle);
    const int n = own.execute(answer.substr(start, end - start));
    if (k <= na) {
      photos.push_back({n > 0 ? own.subMatch(1, 1) : "", addresses.subMatch(k, 1), n > 0});
    } else {
      for (int i = 1; i <= n; ++i) photos.push_back({own.subMatch(i, 1), ""});
    }
    start = end;
  }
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
      {"a name left out, a title after the last address: counts agree out of step",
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

// Each photo is handed on once its element is in; from an element out of
// step on, the photos wait for the end of the list, then come in order.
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
      {"the second out of step",
       {Element("a", "http://p/1"), Element("b\nb", "http://p/2"), Element("c", "http://p/3")},
       {1, 1, 1}},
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

}  // namespace
}  // namespace qz
