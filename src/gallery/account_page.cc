// AccountPageHtml: a grid of album tiles, each one link to the album page.
#include "gallery/account_page.h"

#include "gallery/album_page.h"
#include "gallery/html_text.h"
#include "gallery/page_parts.h"

namespace qz {

// Builds the account page as one string from the tiles in the order given, without touching a
// file. One pass over the tiles adds up the saved photos for the header, a second writes a figure
// for each tile. Names and texts pass through HtmlText where they are shown and through UrlSegment
// or RelativeAddress where they form an address. An empty list still gives a complete page with an
// empty grid.
std::string AccountPageHtml(const std::string& account, const std::vector<AlbumTile>& albums) {
  const std::string title = account.empty() ? std::string("相册") : "QQ " + account + " 的相册";
  // This page has no viewer, so its head forbids scripts altogether.
  std::string html = PageHead(title, false);
  std::size_t photos = 0;
  for (const AlbumTile& tile : albums) photos += tile.saved;
  html += "<header><h1>" + HtmlText(title) + "</h1>\n<p class=\"facts\">" +
          std::to_string(albums.size()) + " 个相册 · 已保存 " + std::to_string(photos) +
          " 张</p>\n</header>\n<main class=\"grid albums\">\n";
  for (const AlbumTile& tile : albums) {
    const AlbumRecord& album = tile.album;
    const std::string folder = UrlSegment(tile.folder);
    const std::string& name = album.name.empty() ? tile.folder : album.name;
    html += "<figure class=\"tile\"><a href=\"" + folder + "/index.html\">";
    if (tile.cover.empty()) {
      html += "<div class=\"pic none\">没有照片</div>";
    } else {
      // The cover is relative to the album folder, but this page lies one level above it, hence
      // the folder in front. RelativeAddress keeps the "/" of a cover in a subfolder, which
      // UrlSegment would escape.
      html += "<img class=\"pic\" src=\"" + folder + "/" + RelativeAddress(tile.cover) +
              "\" loading=\"lazy\" decoding=\"async\" alt=\"\">";
    }
    html += "<figcaption><span class=\"title\">" + HtmlText(name) + "</span>";
    if (!album.description.empty())
      html += "<span class=\"text\">" + HtmlText(album.description) + "</span>";
    // The album's own count goes before the length of its photo list: with a count of 120 and 118
    // saved, the tile shows 120 and then the 118 saved.
    const long long listed = album.count.value_or(static_cast<long long>(tile.listed));
    html += "<span class=\"count\">";
    if (!album.type.empty()) html += HtmlText(album.type) + " · ";
    html += std::to_string(listed) + " 张";
    if (tile.saved != static_cast<std::size_t>(listed))
      html += "，已保存 " + std::to_string(tile.saved);
    html += "</span>";
    if (!album.created.empty() || !album.modified.empty()) {
      html += "<time>";
      if (!album.created.empty()) html += "创建 " + HtmlText(ShownDate(album.created));
      if (!album.created.empty() && !album.modified.empty()) html += " · ";
      if (!album.modified.empty()) html += "更新 " + HtmlText(ShownDate(album.modified));
      html += "</time>";
    }
    html += "</figcaption></a></figure>\n";
  }
  html += "</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace qz
