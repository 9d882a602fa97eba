// PickVariant: the seeded draw of a variant's forms, and their description.
#include "sim/variant.h"

#include "sim/seeded_random.h"

namespace qz {

const char* FlagFormName(FlagForm form) {
  switch (form) {
    case FlagForm::kNumber:
      return "number";
    case FlagForm::kString:
      return "string";
    case FlagForm::kBool:
      return "bool";
  }
  return "?";
}

const char* AddressFormName(AddressForm form) {
  switch (form) {
    case AddressForm::kEscapedSlash:
      return "escaped-slash";
    case AddressForm::kPlain:
      return "plain";
    case AddressForm::kStrayBackslash:
      return "stray-backslash";
  }
  return "?";
}

const char* PagingFormName(PagingForm form) {
  switch (form) {
    case PagingForm::kHonest:
      return "honest";
    case PagingForm::kLyingPage:
      return "lying-page";
    case PagingForm::kShortAlbum:
      return "short-album";
    case PagingForm::kEndless:
      return "endless";
    case PagingForm::kGrowing:
      return "growing";
  }
  return "?";
}

const char* FloatviewFormName(FloatviewForm form) {
  switch (form) {
    case FloatviewForm::kWorking:
      return "working";
    case FloatviewForm::kCode3000:
      return "code-3000";
    case FloatviewForm::kHttp403:
      return "http-403";
  }
  return "?";
}

SimVariant PickVariant(uint64_t number) {
  SimVariant v;
  v.number = number;
  if (number == 0) return v;
  sim::SeededRandom random(sim::Mix(number ^ 0x56415249414E54ull));
  v.flags = static_cast<FlagForm>(random.below(3));
  // Mostly the same form as the other flags, sometimes its own.
  v.videoFlag = random.below(3) == 0 ? static_cast<FlagForm>(random.below(3)) : v.flags;
  v.omitOffFlags = random.below(2) == 1;
  v.numbersAsStrings = random.below(2) == 1;
  v.originKeyIsOrigin = random.below(2) == 1;
  v.addresses = static_cast<AddressForm>(random.below(3));
  v.videos = random.below(2) == 1;
  // Honest pages in a third of the variants, each fault of paging in a sixth.
  const uint32_t paging = random.below(6);
  v.paging = paging < 2 ? PagingForm::kHonest : static_cast<PagingForm>(paging - 1);
  // Small pages, so that paging matters in albums of a few photos.
  constexpr int kPages[] = {0, 2, 3, 4};
  v.photoPage = kPages[random.below(4)];
  if (v.paging != PagingForm::kHonest && v.photoPage == 0) v.photoPage = 2;
  v.htmlPhotos = random.below(4) == 0;
  const uint32_t floatview = random.below(8);
  v.floatview = floatview == 0   ? FloatviewForm::kCode3000
                : floatview == 1 ? FloatviewForm::kHttp403
                                 : FloatviewForm::kWorking;
  return v;
}

std::string SimVariant::describe() const {
  std::string text =
      "variant " + std::to_string(number) + ": flags " + FlagFormName(flags) + ", is_video " +
      FlagFormName(videoFlag) + (omitOffFlags ? ", off flags left out" : ", off flags written") +
      (numbersAsStrings ? ", numbers as strings" : ", numbers as numbers") +
      (originKeyIsOrigin ? ", origin" : ", origin_url") + ", addresses " +
      AddressFormName(addresses) + (videos ? ", videos" : ", no videos") + ", paging " +
      PagingFormName(paging) + ", photo page " +
      (photoPage == 0 ? std::string("as set") : std::to_string(photoPage)) +
      (htmlPhotos ? ", html photos" : "") + ", floatview " + FloatviewFormName(floatview);
  return text;
}

}  // namespace qz
