// The shared head, the style, the viewer's script and their digests.
#include "gallery/page_parts.h"

#include "facilities/sha256.h"
#include "gallery/html_text.h"

namespace qz {
namespace {

// Tiles of a fixed height, so that the grid's length is known before the
// pictures come: content-visibility lets the browser skip the layout and
// painting of the tiles off the screen, and loading="lazy" their pictures.
constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--bg:#f4f4f2;--fg:#222;--dim:#666;--tile:#fff;--line:#ddd}
@media (prefers-color-scheme:dark){:root{--bg:#1b1b1d;--fg:#eee;--dim:#aaa;--tile:#262629;--line:#3a3a3e}}
*{box-sizing:border-box}
body{margin:0;padding:16px 20px 40px;background:var(--bg);color:var(--fg);
font:14px/1.45 system-ui,"Noto Sans CJK SC","WenQuanYi Micro Hei","Microsoft YaHei",sans-serif}
header{margin:0 0 16px}
h1{font-size:22px;margin:4px 0}
.up{color:var(--dim);text-decoration:none}
.desc{margin:4px 0;white-space:pre-wrap;overflow-wrap:anywhere}
.facts{margin:4px 0;color:var(--dim)}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(180px,1fr));gap:12px}
.tile{margin:0;background:var(--tile);border:1px solid var(--line);border-radius:6px;overflow:hidden;
content-visibility:auto;contain-intrinsic-size:auto 180px auto 270px}
.albums .tile{contain-intrinsic-size:auto 220px auto 320px}
.tile a{display:block;color:inherit;text-decoration:none}
.pic{display:block;width:100%;aspect-ratio:1;object-fit:cover;background:var(--line)}
.albums .pic{aspect-ratio:4/3}
.none{display:flex;align-items:center;justify-content:center;color:var(--dim);padding:8px;text-align:center}
figcaption{padding:6px 8px 8px;overflow-wrap:anywhere}
.title{display:block;font-weight:600;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.text{display:block;color:var(--dim);max-height:4.4em;overflow:hidden;white-space:pre-wrap}
time,.count{display:block;color:var(--dim);font-size:12px}
.failed .title{color:#c0392b}
#viewer{position:fixed;inset:0;background:rgba(0,0,0,.92);display:flex;flex-direction:column;
align-items:center;justify-content:center;z-index:10;color:#eee}
#viewer[hidden]{display:none}
#viewer img{max-width:96vw;max-height:86vh;object-fit:contain}
#viewer .caption{margin:8px 60px 0;text-align:center;white-space:pre-wrap;overflow-wrap:anywhere}
#viewer button{position:absolute;background:none;border:0;color:#eee;font-size:36px;cursor:pointer;padding:12px}
#viewer .prev{left:8px;top:45%}#viewer .next{right:8px;top:45%}#viewer .close{right:8px;top:8px}
)css";

// Relies on the names AlbumPageHtml writes: a.open, data-i, data-src, #viewer and its buttons.
// data-i must equal the link's place among all a.open links, which is why the page counts only
// pictures for it. Loading of waiting pictures is set up before the early return, so it works
// without a viewer. show() ignores an index outside the list, so the arrows stop at both ends, and
// close() gives the focus back to the picture last shown. Captions are set as textContent, so a
// title stays text and never turns into markup.
constexpr std::string_view kScript = R"js(
(function () {
  'use strict';
  // Pictures past the first screen get their address as a tile comes near
  // the view: a page of thousands opens at once and loads what is seen.
  var waiting = document.querySelectorAll('img[data-src]');
  function load(img) {
    img.src = img.getAttribute('data-src');
    img.removeAttribute('data-src');
  }
  if ('IntersectionObserver' in window) {
    var near = new IntersectionObserver(function (entries) {
      entries.forEach(function (entry) {
        if (!entry.isIntersecting) return;
        near.unobserve(entry.target);
        var img = entry.target.querySelector('img[data-src]');
        if (img) load(img);
      });
    }, {rootMargin: '1500px 0px'});
    waiting.forEach(function (img) { near.observe(img.closest('figure')); });
  } else {
    waiting.forEach(load);
  }

  var viewer = document.getElementById('viewer');
  var links = document.querySelectorAll('a.open');
  if (!viewer || links.length === 0) return;
  var picture = viewer.querySelector('img');
  var caption = viewer.querySelector('.caption');
  var at = -1;
  viewer.setAttribute('data-ready', '');
  function textOf(figure, name) {
    var part = figure.querySelector('.' + name);
    return part ? part.textContent : '';
  }
  function show(i) {
    if (i < 0 || i >= links.length) return;
    at = i;
    var link = links[i];
    var figure = link.parentNode;
    picture.src = link.getAttribute('href');
    picture.alt = textOf(figure, 'title');
    caption.textContent = [textOf(figure, 'title'), textOf(figure, 'text'), textOf(figure, 'when'),
                           (i + 1) + ' / ' + links.length].filter(Boolean).join('\n');
    viewer.hidden = false;
  }
  function close() {
    viewer.hidden = true;
    picture.removeAttribute('src');
    if (at >= 0) links[at].focus();
    at = -1;
  }
  document.addEventListener('click', function (event) {
    var link = event.target.closest ? event.target.closest('a.open') : null;
    if (link) {
      event.preventDefault();
      show(Number(link.getAttribute('data-i')));
      return;
    }
    if (viewer.hidden) return;
    if (event.target.closest('.prev')) show(at - 1);
    else if (event.target.closest('.next')) show(at + 1);
    else if (event.target.closest('.close') || event.target === viewer) close();
  });
  document.addEventListener('keydown', function (event) {
    if (viewer.hidden) return;
    if (event.key === 'ArrowLeft') show(at - 1);
    else if (event.key === 'ArrowRight') show(at + 1);
    else if (event.key === 'Escape') close();
    else return;
    event.preventDefault();
  });
})();
)js";

// Standard Base64 with padding: each three bytes are joined into 24 bits and written as four
// digits of six bits. A 32-byte digest makes ten full groups and one of two bytes, 44 characters
// with one "=" at the end.
std::string Base64(const unsigned char* p, std::size_t n) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < n; i += 3) {
    // Bytes past the end count as zero and are not read, so p needs no more than n bytes.
    const unsigned v = (unsigned(p[i]) << 16) | (i + 1 < n ? unsigned(p[i + 1]) << 8 : 0) |
                       (i + 2 < n ? unsigned(p[i + 2]) : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    // A short last group is filled up with "=": the single byte 4D gives the values 19 and 16,
    // written "TQ==".
    out += i + 1 < n ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < n ? kDigits[v & 63] : '=';
  }
  return out;
}

}  // namespace

// Gives a source expression for a Content-Security-Policy; the single quotes are part of its
// syntax. The browser hashes what stands between the tags, so text must be exactly that content,
// with its line breaks. A space added on one side only would make the browser refuse the block.
std::string InlineDigest(std::string_view text) {
  Sha256 hash;
  hash.update(text.data(), text.size());
  const Sha256::Digest digest = hash.final();
  return "'sha256-" + Base64(digest.data(), digest.size()) + "'";
}

std::string PageHead(std::string_view title, bool withScript) {
  // Both digests are computed on the first call and kept, as the texts they cover are constants.
  // They follow a change to the style or the script without any further edit.
  static const std::string kStyleDigest = InlineDigest(kStyle);
  static const std::string kScriptDigest = InlineDigest(kScript);
  // The policy starts from 'none' and then allows pictures and videos from the page's own place or
  // from file:, and only the style and script whose digests match. Its meta element has to stand
  // before the style, because a policy given this way governs only what comes after it. Inline
  // style attributes and event handlers in the markup would be blocked as well, so pages must do
  // with classes and this script.
  std::string head =
      "<!doctype html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "img-src 'self' file:; media-src 'self' file:; style-src " +
      kStyleDigest + "; script-src " + (withScript ? kScriptDigest : std::string("'none'")) +
      "; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      HtmlText(title) + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  // The body is left open: the caller adds its content and the closing tags.
  return head;
}

// Goes with PageHead(title, true), as under the other head the browser refuses to run it. It
// belongs after the tiles and the viewer element, since the script looks them up as soon as it
// runs. Nothing may be put between the tags and kScript, or the digest no longer matches.
std::string ViewerScript() { return "<script>" + std::string(kScript) + "</script>\n"; }

}  // namespace qz
