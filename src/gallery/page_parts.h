// What every page of the gallery shares: its head (character set, the
// content policy that lets it load nothing but the files beside it, the
// style) and the script of the album page's viewer.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// "<!doctype html>" up to and with "<body>": title (escaped here), the
/// style, and a Content-Security-Policy that allows pictures and videos
/// from the file system only, the page's own style and, when withScript,
/// the viewer's script by its digest; nothing else, no network.
std::string PageHead(std::string_view title, bool withScript);

/// "<script>…</script>" of the viewer: a click on a small picture shows the
/// photo large; left and right keys go to the one before and after, Escape
/// closes.
std::string ViewerScript();

/// The policy's source expression of an inline text: 'sha256-BASE64'.
std::string InlineDigest(std::string_view text);

}  // namespace qz
