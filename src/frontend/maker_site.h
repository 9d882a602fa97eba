// The maker's name and web pages: the window title and the two exit pages.
#pragma once

namespace qz {

/// Program name and version as the window title shows them.
inline constexpr char kProgramTitle[] = "BrenvikQQ相册批量下载器 v2.0";
/// The maker's site, shown after the program title.
inline constexpr char kMakerSite[] = "http://brenvik.example/";
/// Opened after "Yes" to the blog question.
inline constexpr char kBlogPage[] = "http://brenvik.example/blog/";
/// Opened by the close box and Escape, whatever the answer.
inline constexpr char kAdvertPage[] = "http://brenvik.example/recommend/";

}  // namespace qz
