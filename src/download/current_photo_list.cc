// cgi_list_photo and cgi_floatview_photo_list_v2 into photo tasks.
#include "download/current_photo_list.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/album_photo_key.h"
#include "catalogue/current_album_list.h"
#include "catalogue/service_json.h"
#include "catalogue/service_list_request.h"
#include "download/album_answer.h"
#include "download/album_expansion.h"
#include "download/download_run.h"
#include "download/floatview_list.h"
#include "download/run_context.h"
#include "download/task_queue.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/query_value.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr int kPageSize = 500;
constexpr int kFloatviewPage = 100;
constexpr char kListBase[] = "https://h5.qzone.qq.com/proxy/domain/photo.qzone.qq.com/fcgi-bin/";

std::string Common(const ServiceSession& session, const std::string& owner,
                   const std::string& albumId) {
  return "g_tk=" + QueryValue(session.gTk) + "&hostUin=" + QueryValue(owner) +
         "&uin=" + QueryValue(session.uin) + "&topicId=" + QueryValue(albumId) +
         "&appid=4&inCharset=utf-8&outCharset=utf-8&source=qzone"
         "&plat=qzone&format=json";
}

std::string PhotoListUrl(const ServiceSession& session, const std::string& owner,
                         const std::string& albumId, int start) {
  return kListBase + std::string("cgi_list_photo?") + Common(session, owner, albumId) +
         "&outstyle=json&json_esc=1&mode=0&noTopic=0&skipCmtCount=0&singleurl=1&notice=0"
         "&pageStart=" +
         std::to_string(start) + "&pageNum=" + std::to_string(kPageSize);
}

std::string FloatviewUrl(const ServiceSession& session, const std::string& owner,
                         const std::string& albumId, const std::string& picKey) {
  return kListBase + std::string("cgi_floatview_photo_list_v2?") + Common(session, owner, albumId) +
         "&picKey=" + QueryValue(picKey) +
         "&isFirst=1&fupdate=1&sortOrder=1&prevNum=0&postNum=" + std::to_string(kFloatviewPage);
}

/// What one album's list gave.
struct AlbumPhotos {
  bool complete = true;
  std::string reason;  // why not complete
  int named = 0;       // distinct photos the list named (usable or not)
  int code = 0;        // the service's code when not complete
};

void Incomplete(RunContext& context, AlbumPhotos* album, const ServiceAnswer& answer) {
  album->complete = false;
  album->reason = "photo list: " + answer.reason;
  album->code = answer.code;
  context.events.setStatus(kStatusActivity, Utf8ToLocal(answer.message));
}

/// The photos of one page an album's list has not named before.
class PageReader {
 public:
  /// Reads one page's entries into *fresh; counts the rest.
  void read(json_object* data, const ServiceAnswer& answer, std::vector<CurrentPhoto>* fresh) {
    const int entries = JsonArrayLength(data, "photoList");
    std::set<std::string> pageKeys;
    usable_ = 0;
    int keyless = 0;
    for (int i = 0; i < entries; ++i) {
      CurrentPhoto photo = PhotoOfEntry(JsonArrayEntry(data, "photoList", i));
      if (photo.key.empty() && photo.address.empty()) {
        ++keyless;  // nothing to tell it by: a damaged entry
        continue;
      }
      ++usable_;
      pageKeys.insert(photo.key);
      std::string identity = photo.key;
      identity.push_back('\0');
      identity += photo.address;
      if (!seen_.insert(Hash(identity)).second) continue;
      // Another picture under a key named before is a photo of its own.
      if (!photo.key.empty()) photo.picture = ++pictures_[Hash(photo.key)];
      fresh->push_back(std::move(photo));
    }
    // Entries that did not parse: their keys, where the text still names one.
    damagedKeys_.clear();
    if (answer.dropped > 0) {
      for (std::string& key : JsonTextsInText(answer.damagedBody, "lloc")) {
        if (pageKeys.count(key) == 0 && !named(key) &&
            damagedSeen_.insert(key).second)
          damagedKeys_.push_back(std::move(key));
      }
    }
    const int damaged = answer.dropped + keyless;
    // The page's own count says how many of the damaged entries held photos.
    const long long inPage = JsonNumber(data, "totalInPage", -1);
    missing_ = static_cast<int>(std::clamp<long long>(inPage - usable_, 0, damaged));
    received_ = usable_ + damaged;
  }

  /// Slots of the service's list the page covered, as far as known: the
  /// photos read and the damaged entries the page's count shows were
  /// photos; never more, so that no photo is skipped (an overlap only
  /// brings photos seen before).
  int advance() const {
    const int counted = usable_ + missing_;
    return counted > 0 ? counted : received_;
  }
  int received() const { return received_; }
  /// Whether a page read so far named a photo under key.
  bool named(const std::string& key) const { return pictures_.count(Hash(key)) > 0; }
  /// Keys of damaged entries first seen on the page.
  const std::vector<std::string>& damagedKeys() const { return damagedKeys_; }
  /// Damaged photos of the page no key could be read of.
  int keylessMissing() const {
    return std::max(0, missing_ - static_cast<int>(damagedKeys_.size()));
  }

 private:
  static size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

  // One entry per photo of the album, so hashes rather than the texts: a
  // photo is its key and address together; a key counts its pictures.
  std::unordered_set<size_t> seen_;
  std::unordered_map<size_t, int> pictures_;
  std::set<std::string> damagedSeen_;
  std::vector<std::string> damagedKeys_;
  int usable_ = 0;
  int missing_ = 0;
  int received_ = 0;
};

/// Lists the damaged photos of a page as failures.
void ListDamaged(RunContext& context, const std::string& albumFolder, const PageReader& page,
                 int start) {
  DownloadRun& run = context.run;
  AlbumTally& tally = run.tally(albumFolder);
  std::vector<RecordedPhoto> recorded;
  for (const std::string& key : page.damagedKeys()) {
    ++run.photosFailed;
    ++tally.listed;
    ++tally.failed;
    const char* why = "its entry in the photo list cannot be read";
    run.addFailure({albumFolder, std::string(), std::string(), "photo " + key + ": " + why});
    if (context.settings.recordLists)
      recorded.push_back({std::string(), std::string(), key, false, why, {}});
  }
  if (!recorded.empty()) run.listed.add(albumFolder, std::move(recorded));
  for (int k = 0; k < page.keylessMissing(); ++k) {
    ++run.photosFailed;
    ++tally.listed;
    ++tally.failed;
    run.addFailure({albumFolder, std::string(), std::string(),
                    "a photo of the page from " + std::to_string(start) +
                        ": its entry in the photo list cannot be read and names no key"});
  }
}

/// Whether a photo waits for the floatview list to name its raw address:
/// not one without a key, nor another picture under a key named before
/// (the list names a key once, and that was read or passed already).
bool WaitsForRaw(const CurrentPhoto& photo) {
  return photo.needsRaw && !photo.key.empty() && photo.picture == 1;
}

/// Hands the held photos to ready in list order, from the front, as far as
/// the floatview pages read tell their largest picture, reading the next
/// page while the front one waits. A photo that needs a raw address the
/// list does not name keeps the one listed, as a reduced one (its largest
/// picture is not known). Then forgets the addresses of the
/// photos handed on, keeping those of photos not listed yet.
void HandOn(std::deque<CurrentPhoto>* held, FloatviewList& floatview, long long expectedPhotos,
            const PageReader& reader,
            const std::function<void(const std::vector<CurrentPhoto>&)>& ready) {
  std::vector<CurrentPhoto> out;
  for (;;) {
    while (!held->empty()) {
      CurrentPhoto& photo = held->front();
      if (photo.needsRaw) {
        const std::string* raw = photo.key.empty() ? nullptr : floatview.find(photo.key);
        if (raw != nullptr) {
          if (!raw->empty()) {
            photo.address = *raw;
            photo.missing.clear();
          }
        } else if (WaitsForRaw(photo) && !floatview.ended()) {
          break;
        } else {
          // Not named by the list (failed, cut, ended without it, or no key
          // to look for): its largest picture stays unknown.
          photo.reduced = true;
        }
      }
      out.push_back(std::move(photo));
      held->pop_front();
    }
    if (held->empty()) break;
    floatview.readPage(held->front().key, expectedPhotos);
  }
  floatview.forget([&reader](const std::string& key) { return reader.named(key); });
  if (!out.empty()) ready(out);
}

/// Every page of the album's list, each page's photos handed to ready in
/// list order as soon as their largest picture is known: from the first
/// one without a raw address on, the floatview list is read alongside,
/// page by page, as far as the photos held need. answerQuery: what each
/// request adds for a locked album (AlbumAnswers::query).
AlbumPhotos ListPages(RunContext& context, AlbumPhotoKey& photoKey, const std::string& owner,
                      const std::string& albumId, const std::string& answerQuery,
                      long long listedTotal, const std::string& albumFolder,
                      const std::function<void(const std::vector<CurrentPhoto>&)>& ready) {
  AlbumPhotos album;
  PageReader reader;
  FloatviewList floatview([&](const std::string& picKey) {
    ServiceAnswer answer = photoKey.fetch(
        context.lists,
        FloatviewUrl(context.web.serviceSession(), owner, albumId, picKey) + answerQuery,
        "photos");
    if (!answer.ok) context.events.setStatus(kStatusActivity, Utf8ToLocal(answer.message));
    return answer;
  });
  std::deque<CurrentPhoto> held;
  long long inAlbum = -1;
  int bound = kMaxListPages;
  for (int start = 0, pages = 0;; ++pages) {
    if (pages >= bound) {
      album.complete = false;
      album.reason = "photo list: cut after " + std::to_string(pages) +
                     " pages, more than the album's totals need; it may go on without end";
      break;
    }
    ServiceAnswer answer = photoKey.fetch(
        context.lists,
        PhotoListUrl(context.web.serviceSession(), owner, albumId, start) + answerQuery,
        "photoList");
    if (!answer.ok) {
      Incomplete(context, &album, answer);
      return album;
    }
    json_object* data = JsonMember(answer.root.get(), "data");
    std::vector<CurrentPhoto> fresh;
    reader.read(data, answer, &fresh);
    ListDamaged(context, albumFolder, reader, start);
    album.named += static_cast<int>(fresh.size());
    inAlbum = JsonNumber(data, "totalInAlbum", -1);
    const bool brought = !fresh.empty();
    for (CurrentPhoto& photo : fresh) held.push_back(std::move(photo));
    HandOn(&held, floatview, std::max({inAlbum, listedTotal, static_cast<long long>(album.named)}),
           reader, ready);
    if (pages == 0) bound = ListPageBound(std::max(inAlbum, listedTotal), reader.advance());
    // An empty page, or one that brings nothing new, ends the list.
    if (reader.received() == 0 || (!brought && reader.damagedKeys().empty())) break;
    start += reader.advance();
    // More photos than totalInAlbum: the count is wrong; go on to the end.
    if (inAlbum >= 0 && start >= inAlbum && album.named <= inAlbum) break;
  }
  return album;
}

void ListFailure(DownloadRun& run, const std::string& albumFolder, const std::string& reason) {
  ++run.albumsFailed;
  run.tally(albumFolder).listFailed = true;
  run.addFailure({albumFolder, std::string(), std::string(), reason, true});
}

/// The album list's total against the photos the album's list named.
void CheckTotals(DownloadRun& run, const CurrentAlbum& listed, const std::string& albumFolder,
                 int named) {
  const long long total = std::atoll(listed.total.c_str());
  if (listed.total.empty() || total == named) return;
  const std::string line = "相册 " + listed.name + ": 服务列出 " + std::to_string(total) +
                           " 张, 取得 " + std::to_string(named) + " 张";
  run.addTotalsLine(Utf8ToLocal(line));
  run.addFailure({albumFolder, std::string(), std::string(), line, true});
  if (named < total) {
    ++run.albumsShort;
    ++run.albumsFailed;
    run.tally(albumFolder).listFailed = true;
  }
}

/// The photo's key in the archive: a second picture under one key is told
/// apart there.
std::string ArchiveKey(const CurrentPhoto& photo) {
  return photo.picture > 1 ? photo.key + "#" + std::to_string(photo.picture) : photo.key;
}

/// Keeps what the list said of each of its photos, fetched or not, in order.
void Record(DownloadRun& run, const std::vector<CurrentPhoto>& photos,
            const std::string& albumFolder) {
  std::vector<RecordedPhoto> recorded;
  recorded.reserve(photos.size());
  for (const CurrentPhoto& photo : photos) {
    recorded.push_back({Utf8ToLocal(photo.title), photo.address, ArchiveKey(photo), photo.reduced,
                        photo.missing, photo.facts});
  }
  run.listed.add(albumFolder, std::move(recorded));
}

/// The photos that can be fetched, as the shared expansion takes them; the
/// others are counted and listed here.
std::vector<PhotoEntry> Loadable(DownloadRun& run, const std::vector<CurrentPhoto>& photos,
                                 const std::string& albumFolder) {
  std::vector<PhotoEntry> loadable;
  for (const CurrentPhoto& photo : photos) {
    const std::string key = ArchiveKey(photo);
    if (photo.missing.empty()) {
      loadable.push_back(
          {Utf8ToLocal(photo.title), photo.address, true, key, photo.reduced, photo.facts});
    } else {
      ++run.photosFailed;
      AlbumTally& tally = run.tally(albumFolder);
      ++tally.listed;
      ++tally.failed;
      const std::string reason =
          key.empty() ? photo.missing : "photo " + key + ": " + photo.missing;
      run.addFailure({albumFolder, Utf8ToLocal(photo.title), photo.address, reason});
    }
  }
  return loadable;
}

}  // namespace

int ListPageBound(long long expectedPhotos, long long perPage) {
  if (expectedPhotos < 0) return kMaxListPages;
  perPage = std::max(1LL, perPage);
  const long long need = (expectedPhotos + perPage - 1) / perPage;
  return static_cast<int>(std::min<long long>(kMaxListPages, 2 * need + 2));
}

CurrentPhoto PhotoOfEntry(json_object* entry) {
  CurrentPhoto photo;
  photo.key = JsonText(entry, "lloc");
  photo.title = JsonText(entry, "name");
  PhotoFacts& facts = photo.facts;
  facts.description = JsonText(entry, "desc");
  facts.taken = ListTime(JsonText(entry, "rawshoottime"));
  facts.uploaded = ListTime(JsonText(entry, "uploadtime"));
  if (facts.uploaded == kNoTime) facts.uploaded = ListTime(JsonText(entry, "modifytime"));
  facts.width = static_cast<int>(std::clamp<long long>(JsonNumber(entry, "width", -1), -1, 1 << 20));
  facts.height =
      static_cast<int>(std::clamp<long long>(JsonNumber(entry, "height", -1), -1, 1 << 20));
  if (facts.width == 0) facts.width = -1;
  if (facts.height == 0) facts.height = -1;
  if (JsonFlagUnreadable(entry, "is_video")) {
    photo.address = JsonAddress(entry, "url");
    photo.missing = "its is_video field cannot be read";
    return photo;
  }
  if (JsonFlag(entry, "is_video", false)) {
    facts.video = true;
    photo.address = JsonAddress(JsonMember(entry, "video_info"), "download_url");
    if (photo.address.empty()) photo.missing = "video with only a playlist, not downloaded";
    return photo;
  }
  std::string raw = JsonAddress(entry, "raw");
  if (!raw.empty() && JsonFlag(entry, "raw_upload", true)) {
    photo.address = raw;
    return photo;
  }
  photo.needsRaw = true;
  std::string origin = JsonAddress(entry, "origin_url");
  if (origin.empty()) origin = JsonAddress(entry, "origin");
  if (!origin.empty() && JsonFlag(entry, "origin_upload", true)) {
    photo.address = origin;
  } else {
    photo.address = JsonAddress(entry, "url");
    if (photo.address.empty()) photo.address = JsonAddress(entry, "pre");
  }
  if (photo.address.empty()) photo.missing = "no picture address listed";
  return photo;
}

bool ListCurrentAlbum(RunContext& context, const AlbumTask& album,
                      const std::function<void(std::vector<PhotoEntry>)>& batch) {
  DownloadRun& run = context.run;
  const std::string& albumFolder = album.folder;
  const std::string id = LocalToUtf8(album.id);
  const std::string owner = LocalToUtf8(context.settings.account);
  const bool isListed = album.facts.listed;
  const CurrentAlbum listed = isListed ? ListedAlbum(album) : CurrentAlbum();
  std::string refusedText;
  const std::string refusal =
      isListed ? LockedAlbumRefusal(listed, context.answers, &refusedText) : std::string();
  if (!refusal.empty()) {
    ListFailure(run, albumFolder, refusal);
    context.events.setStatus(kStatusActivity, Utf8ToLocal(refusedText));
    return false;
  }
  auto queue = [&](const std::vector<CurrentPhoto>& photos) {
    if (context.settings.recordLists) Record(run, photos, albumFolder);
    std::vector<PhotoEntry> loadable = Loadable(run, photos, albumFolder);
    if (!loadable.empty()) batch(std::move(loadable));
  };
  const long long listedTotal =
      isListed && !listed.total.empty() ? std::atoll(listed.total.c_str()) : -1;
  const std::string answerQuery = isListed ? context.answers.query(listed) : std::string();
  AlbumPhotoKey photoKey;
  AlbumPhotos photos =
      ListPages(context, photoKey, owner, id, answerQuery, listedTotal, albumFolder, queue);
  if (photos.code == kCodeWrongAnswer)
    photos.reason = WrongAnswerReason(listed, context.answers);
  if (!photos.complete) ListFailure(run, albumFolder, photos.reason);
  if (photos.complete && isListed) CheckTotals(run, listed, albumFolder, photos.named);
  return true;
}

void ExpandCurrentAlbum(RunContext& context, const AlbumTask& album) {
  EngineEvents& events = context.events;
  events.setStatus(kStatusActivity, AnalysingLinksText());
  const auto folder = std::make_shared<const std::string>(album.folder);
  const bool opened = ListCurrentAlbum(context, album, [&](std::vector<PhotoEntry> photos) {
    QueuePhotoBatch(context, album.id, folder, std::move(photos));
  });
  EndAlbumOpening(context);
  if (opened) events.setStatus(kStatusActivity, AnalysedLinksText());
  // Last: the run must not be seen as finished before this task's texts.
  context.endTask();
}

}  // namespace qz
