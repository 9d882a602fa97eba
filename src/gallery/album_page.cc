// AlbumPageHtml: one <figure> per listed photo, written straight into the
// page so that it shows without its script; the script only adds the
// viewer.
#include "gallery/album_page.h"

#include "gallery/html_text.h"
#include "gallery/page_parts.h"

namespace qz {
namespace {

// Tiles that name their picture in src, enough for the first screen of a
// large window; the later ones name it in data-src for the script to load
// as they come near the view. Chromium's loading="lazy" does not keep
// thousands of file: pictures from loading at once.
constexpr std::size_t kFirstScreenTiles = 60;

void AddCaption(const PagePhoto& photo, const std::string& text, std::string* html) {
  const std::string& title = photo.title.empty() ? photo.file : photo.title;
  const std::string& when = photo.taken.empty() ? photo.uploaded : photo.taken;
  *html += "<figcaption><span class=\"title\">" + HtmlText(title) + "</span>";
  if (!text.empty()) *html += "<span class=\"text\">" + HtmlText(text) + "</span>";
  if (!when.empty()) {
    *html += "<time class=\"when\" datetime=\"" + HtmlText(when) + "\">" +
             HtmlText(ShownTime(when)) + "</time>";
  }
  *html += "</figcaption></figure>\n";
}

std::string Facts(const AlbumRecord& record) {
  std::size_t saved = 0;
  for (const PagePhoto& photo : record.photos) saved += photo.file.empty() ? 0 : 1;
  const long long listed = record.count.value_or(static_cast<long long>(record.photos.size()));
  std::string facts;
  if (!record.type.empty()) facts += HtmlText(record.type) + " · ";
  facts += "共 " + std::to_string(listed) + " 张";
  if (saved != static_cast<std::size_t>(listed)) facts += "，已保存 " + std::to_string(saved) + " 张";
  if (!record.created.empty()) facts += " · 创建于 " + HtmlText(ShownDate(record.created));
  if (!record.modified.empty()) facts += " · 更新于 " + HtmlText(ShownDate(record.modified));
  return facts;
}

}  // namespace

std::string RelativeAddress(const std::string& path) {
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = path.find('/', from);
    out += UrlSegment(std::string_view(path).substr(from, slash - from));
    if (slash == std::string::npos) return out;
    out += '/';
    from = slash + 1;
  }
}

std::string AlbumPageHtml(const AlbumRecord& record, const std::vector<std::string>& thumbnails) {
  const std::string& name = record.name.empty() ? record.folder : record.name;
  std::string html = PageHead(name, true);
  html.reserve(html.size() + record.photos.size() * 480);
  html += "<header><a class=\"up\" href=\"../index.html\">← 全部相册</a>\n<h1>" + HtmlText(name) +
          "</h1>\n";
  if (!record.description.empty())
    html += "<p class=\"desc\">" + HtmlText(record.description) + "</p>\n";
  html += "<p class=\"facts\">" + Facts(record) + "</p>\n</header>\n<main class=\"grid\">\n";
  std::size_t opened = 0;  // the viewer's index of each picture
  for (std::size_t i = 0; i < record.photos.size(); ++i) {
    const PagePhoto& photo = record.photos[i];
    const std::string id = " id=\"p" + std::to_string(photo.n) + "\"";
    if (photo.file.empty()) {
      html += "<figure class=\"tile failed\"" + id + "><div class=\"pic none\">未能保存</div>";
      AddCaption(photo, photo.reason.empty() ? photo.description : photo.reason, &html);
      continue;
    }
    const std::string file = UrlSegment(photo.file);
    if (photo.video) {
      // Past the first screen a video opens its file only when played: a
      // page of many would otherwise start as many players.
      html += "<figure class=\"tile video\"" + id + "><video class=\"pic\" controls preload=\"" +
              (i < kFirstScreenTiles ? "metadata" : "none") + "\" src=\"" + file + "\"></video>";
      AddCaption(photo, photo.description, &html);
      continue;
    }
    const std::string& thumbnail = i < thumbnails.size() ? thumbnails[i] : std::string();
    html += "<figure class=\"tile\"" + id + "><a class=\"open\" data-i=\"" +
            std::to_string(opened) + "\" href=\"" + file + "\"><img class=\"pic\" " +
            (i < kFirstScreenTiles ? "src" : "data-src") + "=\"" +
            (thumbnail.empty() ? file : RelativeAddress(thumbnail)) +
            "\" loading=\"lazy\" decoding=\"async\" alt=\"" + HtmlText(photo.title) + "\"></a>";
    ++opened;
    AddCaption(photo, photo.description, &html);
  }
  html += "</main>\n<div id=\"viewer\" hidden><button class=\"prev\" title=\"上一张 (←)\">‹</button>"
          "<img alt=\"\"><p class=\"caption\"></p><button class=\"next\" title=\"下一张 (→)\">›</button>"
          "<button class=\"close\" title=\"关闭 (Esc)\">×</button></div>\n";
  html += ViewerScript();
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace qz
