// Text of the service and names of files as they go into a page: escaped so
// that they show as written and never become markup, a script or an address
// of another scheme.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// text (UTF-8) for an HTML text node or a quoted attribute value: & < > " '
/// as character references, NUL and the other C0 controls but tab and line
/// breaks left out, bytes that are no UTF-8 as U+FFFD.
std::string HtmlText(std::string_view text);

/// One path segment (a file or folder name, UTF-8) for a relative address
/// in src or href: every byte but the unreserved ASCII letters, digits and
/// "-._~" percent-encoded, so that "#", "?", "%", " " and ":" stay part of
/// the name and no name reads as a scheme.
std::string UrlSegment(std::string_view name);

/// An ISO 8601 time ("2015-05-30T08:00:00+08:00") as a page shows it
/// ("2015-05-30 08:00"); a text of another form as it is; empty as empty.
std::string ShownTime(std::string_view iso);

/// The date part of an ISO 8601 time ("2015-05-30"), else as ShownTime.
std::string ShownDate(std::string_view iso);

}  // namespace qz
