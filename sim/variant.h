// The variations of today's dialect that `--variant N` picks, so that a
// client is tried against every form the service is known to answer in, not
// only the one the substitute was first written with. Variant 0 is the plain
// dialect; any other number picks each choice from a seeded draw, so a
// failing run can be repeated and its picks printed.
#pragma once

#include <cstdint>
#include <string>

namespace qz {

/// How a flag (raw_upload, origin_upload, is_video, last, allowAccess) is
/// written: 1/0, "1"/"0" or true/false.
enum class FlagForm { kNumber, kString, kBool };

/// How addresses are written: "\/"-escaped JSON (plain once decoded), no
/// escaping at all, or with backslashes left in the decoded value
/// ("http:\/\/..." after decoding).
enum class AddressForm { kEscapedSlash, kPlain, kStrayBackslash };

/// How the photo-list pages count and page.
enum class PagingForm {
  kHonest,
  kLyingPage,   ///< totalInPage twice the photos the page holds
  kShortAlbum,  ///< totalInAlbum a third of the album (rounded up)
  kEndless,     ///< the first page whatever pageStart is asked
  kGrowing,     ///< new entries on every page, totalInAlbum always ahead
};

/// How the floatview list answers.
enum class FloatviewForm { kWorking, kCode3000, kHttp403 };

struct SimVariant {
  uint64_t number = 0;
  FlagForm flags = FlagForm::kNumber;
  FlagForm videoFlag = FlagForm::kBool;  ///< is_video on its own
  bool omitOffFlags = false;             ///< flags that are off left out
  bool numbersAsStrings = false;         ///< "total":"5", "width":"640", ...
  bool originKeyIsOrigin = false;        ///< "origin" instead of "origin_url"
  AddressForm addresses = AddressForm::kEscapedSlash;
  bool videos = false;  ///< photos n % 5 == 2 are videos (video_info.download_url)
  PagingForm paging = PagingForm::kHonest;
  int photoPage = 0;        ///< most photos in a page; 0: as the options say
  bool htmlPhotos = false;  ///< photos n % 4 == 2 answer an HTML page with status 200
  FloatviewForm floatview = FloatviewForm::kWorking;

  /// One line of the picks: "variant 7: flags string, ...".
  std::string describe() const;
};

/// The picks of variant number; 0 gives the plain dialect.
SimVariant PickVariant(uint64_t number);

/// Names of the forms as describe() writes them.
const char* FlagFormName(FlagForm form);
const char* AddressFormName(AddressForm form);
const char* PagingFormName(PagingForm form);
const char* FloatviewFormName(FloatviewForm form);

}  // namespace qz
