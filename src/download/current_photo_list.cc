// cgi_list_photo and cgi_floatview_photo_list_v2 into photo tasks.
#include "download/current_photo_list.h"

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/current_album_list.h"
#include "catalogue/service_json.h"
#include "catalogue/service_list_request.h"
#include "download/album_answer.h"
#include "download/album_expansion.h"
#include "download/downloader.h"
#include "text/code_page.h"
#include "ui/engine_events.h"
#include "web/web_session.h"

namespace qz {
namespace {

constexpr int kPageSize = 500;
constexpr int kFloatviewPage = 100;
constexpr char kListBase[] = "https://h5.qzone.qq.com/proxy/domain/photo.qzone.qq.com/fcgi-bin/";

std::string Unescaped(std::string address) {
  std::string out;
  for (char c : address) {
    if (c != '\\') out += c;
  }
  return out;
}

std::string Common(const ServiceSession& session, const std::string& owner,
                   const std::string& albumId) {
  return "g_tk=" + session.gTk + "&hostUin=" + owner + "&uin=" + session.uin +
         "&topicId=" + albumId +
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
         "&picKey=" + picKey +
         "&isFirst=1&fupdate=1&sortOrder=1&prevNum=0&postNum=" + std::to_string(kFloatviewPage);
}

struct AlbumPhotos {
  std::vector<CurrentPhoto> photos;  // those left for the floatview list
  bool complete = true;
  std::string reason;  // why not complete
  int code = 0;        // the service's code when not complete
};

void Incomplete(Downloader& downloader, AlbumPhotos* album, const ServiceAnswer& answer) {
  album->complete = false;
  album->reason = "photo list: " + answer.reason;
  album->code = answer.code;
  downloader.events().setStatus(kStatusActivity, Utf8ToLocal(answer.message));
}

/// Every page of the album's list, deduplicated. Photos whose largest
/// picture a page names go to ready page by page, as the page arrives, up
/// to the first one the floatview list may have a larger picture of; from
/// that one on they stay in the result, so that photos are queued in list
/// order.
AlbumPhotos ListPages(Downloader& downloader, const std::string& owner, const std::string& albumId,
                      const std::function<void(const std::vector<CurrentPhoto>&)>& ready) {
  AlbumPhotos album;
  std::set<std::string> seen;
  bool holding = false;
  for (int start = 0;;) {
    ServiceAnswer answer = FetchServiceList(
        downloader.catalogue(),
        PhotoListUrl(downloader.web().serviceSession(), owner, albumId, start) +
            AlbumAnswerQuery(downloader, albumId),
        "photoList");
    if (!answer.ok) {
      Incomplete(downloader, &album, answer);
      return album;
    }
    json_object* data = JsonMember(answer.root.get(), "data");
    const int entries = JsonArrayLength(data, "photoList");
    std::vector<CurrentPhoto> named;
    for (int i = 0; i < entries; ++i) {
      CurrentPhoto photo = PhotoOfEntry(JsonArrayEntry(data, "photoList", i));
      if (!photo.key.empty() && !seen.insert(photo.key).second) continue;
      holding = holding || photo.needsRaw;
      (holding ? album.photos : named).push_back(std::move(photo));
    }
    if (!named.empty()) ready(named);
    const long long inAlbum = JsonNumber(data, "totalInAlbum", -1);
    const long long inPage = JsonNumber(data, "totalInPage", entries + answer.dropped);
    if (entries + answer.dropped == 0 || inPage <= 0) break;
    start += static_cast<int>(inPage);
    if (inAlbum >= 0 && start >= inAlbum) break;
  }
  return album;
}

/// Raw addresses by picKey from the floatview list, from firstKey on.
std::map<std::string, std::string> FloatviewRaw(Downloader& downloader, const std::string& owner,
                                                const std::string& albumId,
                                                const std::string& firstKey) {
  std::map<std::string, std::string> raw;
  std::set<std::string> asked;
  for (std::string key = firstKey; !key.empty() && asked.insert(key).second;) {
    ServiceAnswer answer = FetchServiceList(
        downloader.catalogue(),
        FloatviewUrl(downloader.web().serviceSession(), owner, albumId, key) +
            AlbumAnswerQuery(downloader, albumId),
        "photos");
    if (!answer.ok) break;
    json_object* data = JsonMember(answer.root.get(), "data");
    const int count = JsonArrayLength(data, "photos");
    for (int i = 0; i < count; ++i) {
      json_object* entry = JsonArrayEntry(data, "photos", i);
      const std::string picKey = JsonText(entry, "picKey");
      const std::string address = Unescaped(JsonText(entry, "raw"));
      if (!picKey.empty() && !address.empty()) raw[picKey] = address;
      if (!picKey.empty()) key = picKey;
    }
    if (count == 0 || JsonNumber(data, "last", 0) == 1) break;
  }
  return raw;
}

void FillRawAddresses(Downloader& downloader, const std::string& owner, const std::string& albumId,
                      std::vector<CurrentPhoto>* photos) {
  std::string firstKey;
  for (const CurrentPhoto& photo : *photos) {
    if (photo.needsRaw && !photo.key.empty()) {
      firstKey = photo.key;
      break;
    }
  }
  if (firstKey.empty()) return;
  std::map<std::string, std::string> raw = FloatviewRaw(downloader, owner, albumId, firstKey);
  for (CurrentPhoto& photo : *photos) {
    auto found = raw.find(photo.key);
    if (photo.needsRaw && found != raw.end()) photo.address = found->second;
  }
}

void ListFailure(DownloadRun& run, const std::string& albumFolder, const std::string& reason) {
  ++run.AlbumsFailed;
  run.addFailure({albumFolder, std::string(), std::string(), reason});
}

/// The photos that can be fetched, as the shared expansion takes them; the
/// others are counted and listed here.
std::vector<PhotoEntry> Loadable(DownloadRun& run, const std::vector<CurrentPhoto>& photos,
                                 const std::string& albumFolder) {
  std::vector<PhotoEntry> loadable;
  for (const CurrentPhoto& photo : photos) {
    if (photo.missing.empty()) {
      loadable.push_back({Utf8ToLocal(photo.title), photo.address, true, photo.key});
    } else {
      ++run.PhotosFailed;
      run.addFailure({albumFolder, Utf8ToLocal(photo.title), std::string(), photo.missing});
    }
  }
  return loadable;
}

}  // namespace

CurrentPhoto PhotoOfEntry(json_object* entry) {
  CurrentPhoto photo;
  photo.key = JsonText(entry, "lloc");
  photo.title = JsonText(entry, "name");
  if (JsonNumber(entry, "is_video", 0) == 1) {
    photo.address = Unescaped(JsonText(JsonMember(entry, "video_info"), "download_url"));
    if (photo.address.empty()) photo.missing = "video with only a playlist, not downloaded";
    return photo;
  }
  std::string raw = Unescaped(JsonText(entry, "raw"));
  if (!raw.empty() && JsonNumber(entry, "raw_upload", 1) == 1) {
    photo.address = raw;
    return photo;
  }
  photo.needsRaw = true;
  std::string origin = Unescaped(JsonText(entry, "origin_url"));
  if (origin.empty()) origin = Unescaped(JsonText(entry, "origin"));
  if (!origin.empty() && JsonNumber(entry, "origin_upload", 1) == 1) {
    photo.address = origin;
  } else {
    photo.address = Unescaped(JsonText(entry, "url"));
    if (photo.address.empty()) photo.address = Unescaped(JsonText(entry, "pre"));
  }
  if (photo.address.empty()) photo.missing = "no picture address listed";
  return photo;
}

void ExpandCurrentAlbum(Downloader& downloader, const std::string& albumId,
                        const std::string& albumFolder) {
  DownloadRun& run = downloader.currentRun();
  EngineEvents& events = downloader.events();
  events.setStatus(kStatusActivity, AnalysingLinksText());

  const std::string id = LocalToUtf8(albumId);
  const std::string owner = LocalToUtf8(run.account);
  CurrentAlbum listed;
  std::string refusedText;
  const std::string refusal = downloader.catalogue().listedAlbum(id, &listed)
                                  ? LockedAlbumRefusal(listed, downloader.answers(), &refusedText)
                                  : std::string();
  if (!refusal.empty()) {
    ListFailure(run, albumFolder, refusal);
    QueueListedPhotos(downloader, albumId, albumFolder, {});
    events.setStatus(kStatusActivity, Utf8ToLocal(refusedText));
  } else {
    const auto folder = std::make_shared<const std::string>(albumFolder);
    auto queue = [&](const std::vector<CurrentPhoto>& photos) {
      QueuePhotoBatch(downloader, albumId, folder, Loadable(run, photos, albumFolder));
    };
    AlbumPhotos album = ListPages(downloader, owner, id, queue);
    FillRawAddresses(downloader, owner, id, &album.photos);
    if (album.code == kCodeWrongAnswer)
      album.reason = WrongAnswerReason(listed, downloader.answers());
    if (!album.complete) ListFailure(run, albumFolder, album.reason);
    queue(album.photos);
    EndAlbumOpening(downloader);
    events.setStatus(kStatusActivity, AnalysedLinksText());
  }
  // Last: the run must not be seen as finished before this task's texts.
  downloader.endTask();
}

}  // namespace qz
