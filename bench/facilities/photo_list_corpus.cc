// Photo-list answers for the benchmarks.
#include "bench/facilities/photo_list_corpus.h"

#include "text/code_page.h"

namespace qz {

// The Chinese pieces are converted to GBK once, before the loop. All the rest is ASCII, which has
// the same bytes in GBK, so plain appending gives a valid GBK text.
std::string MakePhotoList(int photos, bool titleBlank) {
  const std::string title = Utf8ToGbkText("海边的日落 照片");
  const std::string desc = Utf8ToGbkText("二〇一二年夏天");
  // The title pattern of the matcher benchmark needs this blank before "]]>"; without it no title
  // matches.
  const std::string blank = titleBlank ? " " : "";
  std::string list = "<?xml version=\"1.0\" encoding=\"gbk\"?>\n<data>\n<total>" +
                     std::to_string(photos) + "</total>\n<photos>\n";
  for (int k = 0; k < photos; ++k) {
    const std::string n = std::to_string(k);
    // The index makes entries distinct: k = 17 gives modify time 134000017 and a title ending in
    // 17. Descriptions and addresses keep their closing blank whatever titleBlank says.
    list += "<photo>\n<modifytime>1340000" + n + "</modifytime>\n<uploadtime>1340000" + n +
            "</uploadtime>\n<lloc>NDN0" + n + "A9jE</lloc>\n<sloc>NDN0" + n +
            "A9jE</sloc>\n<name><![CDATA[" + title + n + blank + "]]></name>\n<desc><![CDATA[" +
            desc +
            " ]]></desc>\n<width>1024</width>\n<height>768</height>\n<url><![CDATA[http://"
            "b.photo.example/psb?/" +
            n +
            "/b.jpg ]]></url>\n<origin>1</origin>\n<origin_url><![CDATA[http://"
            "r.photo.example/psb?/" +
            n + "/o.jpg ]]></origin_url>\n</photo>\n";
  }
  list += "</photos>\n</data>\n";
  return list;
}

}  // namespace qz
