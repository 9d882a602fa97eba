// qzalbum-sim: a substitute of the photo service, as a class.
//
// It answers the six requests of the photo service on 127.0.0.1 from a
// corpus held in memory: verification image, login, storage route, album
// list, photo list and photo files. Lists are GBK, the login answer UTF-8,
// photos JPEG. Faults (error statuses, resets, short bodies, slow answers,
// redirects, missing photos) are injected by a seeded share per request kind,
// so that a run repeats. End-to-end tests start it in-process; the binary
// qzalbum-sim wraps it for the demo and the benchmarks.
//
// Threading: SimServer's methods may be called from any thread; requests are
// served on the server's own pool. A corpus is immutable once served.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qz {

/// One photo. Either held bytes (the sample's drawn JPEGs) or generated ones:
/// `size` bytes made from `seed` on demand (see SimPhotoBytes).
struct SimPhoto {
  std::string title;                         ///< UTF-8; served in GBK.
  std::shared_ptr<const std::string> bytes;  ///< held bytes; null: generated
  uint64_t size = 0;                         ///< generated size in bytes
  uint64_t seed = 0;                         ///< generated content seed
  /// Address named by the photo list; empty: photoBase + "<albumId>/<n>.jpg".
  /// Photos with an address of their own are served by someone else.
  std::string address;
};

/// One album. Ids are unique within a corpus (they name photo paths).
struct SimAlbum {
  std::string id;
  std::string name;  ///< UTF-8; served in GBK.
  std::string priv;  ///< "1" public, "2" encrypted, "4" friends only
  std::string desc;  ///< UTF-8; served in GBK.
  std::vector<SimPhoto> photos;
};

/// One QQ account: its number, login password (UTF-8) and albums.
struct SimAccount {
  std::string number, password;
  std::vector<SimAlbum> albums;
};

struct SimCorpus {
  std::vector<SimAccount> accounts;
};

/// The demo corpus: account "10001", password "qzalbum", four albums of
/// drawn 640x480 JPEGs with Chinese names: two public, one friends only
/// (priv "4"), one encrypted (priv "2"). Deterministic.
SimCorpus SampleCorpus();

/// What GenerateCorpus makes.
struct GenerateSpec {
  int albums = 1;
  int photosPerAlbum = 100;
  uint64_t photoBytes = 8192;
  uint64_t seed = 1;
  /// Titles that exercise the naming rules: duplicates, "/", ":", "\", empty,
  /// "..", 300-character Chinese, control bytes, Windows device names; mixed
  /// with plain ones. Albums after the first get names Windows refuses as
  /// they are (devices, trailing spaces and dots).
  bool trickyTitles = false;
  std::string number = "10001";
  std::string password = "qzalbum";
};

/// One account with want.albums public albums (ids "g1", "g2", ...) of
/// want.photosPerAlbum generated photos each. Photos are not held: their
/// bytes are made on demand, so large corpora cost little memory.
SimCorpus GenerateCorpus(const GenerateSpec& want);

/// One public album "b1" whose photos are the addresses listed in a file,
/// one a line, titled by the file name without its extension: a stock
/// server serves the photos, the substitute only their list. False when the
/// file cannot be read.
bool UrlListCorpus(const std::string& path, SimCorpus* corpus);

/// The exact bytes served for a photo. A generated photo larger than the
/// small picture it is made from (about 2 KiB) is a viewable JPEG padded to
/// its size with seeded comment segments; a smaller one is seeded bytes.
std::string SimPhotoBytes(const SimPhoto& photo);

/// The bytes of a video of today's dialect, served for photo's video
/// address: an MP4 file type box, then seeded bytes; never the photo's.
std::string SimVideoBytes(const SimPhoto& photo);

/// The key (lloc) today's dialect lists photo n (from 1) of album under; it
/// stays the same whatever the host and port the photo addresses name.
std::string CurrentPhotoKey(const SimAlbum& album, size_t n);

/// What both dialects list of photo n (from 1) of an album beyond its
/// picture: a description (every third photo from the first has one, the
/// others none), the upload time (China time, "YYYY-MM-DD HH:MM:SS", a
/// minute apart from 2020-01-02 03:04:05 on) and, in today's dialect, the
/// time it was taken as a JSON value: a text a day and an hour apart from
/// 2019-01-01 00:00:00 on, or 0 (not known) for every fourth photo from
/// the third.
std::string SimPhotoDescription(size_t n);
std::string SimUploadTime(size_t n);
std::string SimShootTime(size_t n);

/// Writes every photo of the corpus as dir/<albumId>/<n>.jpg (n from 1), the
/// layout the photo lists name under SimOptions::photoBase. Creates folders
/// as needed; returns false when a folder or file cannot be written.
bool ExportPhotos(const SimCorpus& corpus, const std::string& dir);

/// The request kinds faults apply to.
enum class SimKind { kRoute, kAlbums, kPhotoList, kPhoto, kCount };

/// The faults, in the order their shares are drawn.
enum class SimFault {
  kStatus500,
  kStatus503,
  kStatus429,     ///< with "Retry-After: 1"
  kResetBefore,   ///< headers, then a connection reset before the body
  kResetMid,      ///< half the body, then a connection reset
  kShortBody,     ///< half the body, then an orderly close
  kSlow,          ///< a pause of FaultSpec::slowMs before the body
  kRedirectSame,  ///< 302 to the same resource under /moved/...
  kRedirectFile,  ///< 302 to file:///etc/passwd
  kRedirectDead,  ///< 302 to http://127.0.0.1:1/ which does not answer
  kEmpty,         ///< 200 with an empty body
  kCutPicture,    ///< 200 with the first half of the body, its length matching
  kTrickle,       ///< the body at 64 bytes a second, far below any useful speed
  kSilent,        ///< no answer at all for 100 s
  kCount
};

/// Shares of faults in percent, per request kind and fault.
struct FaultSpec {
  std::array<std::array<double, static_cast<int>(SimFault::kCount)>,
             static_cast<int>(SimKind::kCount)>
      percent{};
  int slowMs = 200;
  /// Photos answered 404, as "<albumId>/<n>" (n from 1).
  std::vector<std::string> missingPhotos;

  /// Sets the share of one fault for one kind.
  void set(SimKind kind, SimFault fault, double pct) {
    percent[static_cast<int>(kind)][static_cast<int>(fault)] = pct;
  }
};

/// Parses "KIND:FAULT=PCT" (KIND route|albums|photos-list|photo|all; FAULT
/// 500|503|429|reset-before|reset-mid|short|slow|redirect-same|
/// redirect-file|redirect-dead) into faults; false on a malformed text.
bool ParseFault(const std::string& text, FaultSpec* faults);

/// A locked album of today's dialect (priv 2 or 5): what opens it to a
/// viewer who is not its owner. Texts UTF-8.
struct SimLock {
  std::string question;  ///< listed as the album's "question"; empty for a password
  std::string answer;    ///< the password or answer; requests send its MD5 hex
};

struct SimOptions {
  SimCorpus corpus;
  /// Base of the photo addresses in photo lists ("http://127.0.0.1:8080/");
  /// empty: this server, "http://127.0.0.1:PORT/photo/".
  std::string photoBase;
  /// Host named by the route answer as the photo-list host; empty: self.
  std::string photoListHost;
  FaultSpec faults;
  uint64_t seed = 1;
  int port = 0;  ///< 0 picks a free port
  /// The verification code drawn for every image; empty: a new random code
  /// per image. Tests and scripted demos fix it.
  std::string fixedCaptcha;
  bool recordRequests = true;  ///< keep a SimRequest per request
  int threads = 128;

  // Today's JSON dialect, served beside the classic one.
  int albumPageSize = 100;  ///< most albums in one album-list page
  int photoPageSize = 500;  ///< most photos in one photo-list page
  /// Where the albums sit in an album-list page: "sort" (albumListModeSort),
  /// "class" (albumListModeClass) or "plain" (albumList).
  std::string albumLayout = "sort";
  /// The QR-code login: "confirm" (66 for qrWaitPolls polls, 67 once, then
  /// 0), "expire" (the first code answers 65; later codes confirm) or
  /// "refuse" (68 where confirm would answer 0).
  std::string qrPlan = "confirm";
  int qrWaitPolls = 2;
  /// When set, the poll answer (raw bytes) where "confirm" would answer 0.
  std::string qrAnswer;
  std::string qrViewer = "10002";    ///< the account a QR login logs in
  int rateLimitedLists = 0;          ///< first list requests answered code -10000
  int firewallBlockedLists = 0;      ///< first list requests answered HTTP 403
  bool damagedPhotoEntries = false;  ///< photo-list pages carry broken entries
  /// The forms today's dialect answers in (see sim/variant.h); 0: the
  /// plain ones.
  uint64_t variant = 0;
  /// Locked albums that the right answer opens, by album id; a locked album
  /// not named here opens to its owner only.
  std::map<std::string, SimLock> locks;
};

/// What one request carried.
struct SimRequest {
  std::string target;  ///< path with query, as sent
  std::string referer, cookie, host, userAgent;
};

/// Counts of requests and injected faults.
struct SimStats {
  uint64_t captcha = 0, login = 0, loginOk = 0, route = 0, albums = 0, photoList = 0, photo = 0,
           notFound = 0, forbidden = 0;
  std::array<uint64_t, static_cast<int>(SimFault::kCount)> faults{};
  uint64_t missing = 0;  ///< photos answered 404 by FaultSpec::missingPhotos
  // Today's dialect.
  uint64_t qrShow = 0, qrPoll = 0, checkSig = 0, albumPages = 0, photoPages = 0, floatview = 0,
           listsRefused = 0;
  // When the first photo list was asked for, when its last byte was handed
  // to the connection and when the first photo was asked for: wall-clock
  // microseconds since the epoch, 0 while none (for the list-phase bench).
  uint64_t firstPhotoListUs = 0, photoListSentUs = 0, firstPhotoUs = 0;
  // What clients sent amiss in today's dialect (a wrong g_tk, a missing
  // cookie, Referer or parameter, another album's qq_photo_key, a followed
  // check_sig redirect): the count, and the first misses as
  // "cgi_list_photo: referer: ...".
  uint64_t strictFailures = 0;
  std::vector<std::string> strictMisses;
  std::string variant;  ///< the picks of the variant served, one line

  /// Multi-line text for people ("photo 2000\n...").
  std::string toText() const;
};

/// Name of a fault as ParseFault accepts it ("reset-mid").
std::string FaultName(SimFault fault);

/// The substitute service on 127.0.0.1.
class SimServer {
 public:
  explicit SimServer(SimOptions options);
  ~SimServer();  ///< stops
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  /// Binds 127.0.0.1:options.port and starts serving on a thread of its
  /// own. False when the port cannot be bound or the server already runs.
  bool start();
  /// The bound port; 0 before start().
  int port() const;
  /// "127.0.0.1:PORT".
  std::string hostPort() const;
  /// Stops serving and waits for the server thread; idempotent.
  void stop();
  SimStats stats() const;
  /// Every request so far, in arrival order (when recordRequests is on).
  std::vector<SimRequest> requests() const;
  /// The code drawn for the latest image of uin; empty when none is pending.
  std::string captchaCode(const std::string& uin) const;
  /// A session of today's dialect for uin, as the cookies a browser would
  /// hold after a login: uin, skey, p_uin, p_skey, pt4_token.
  std::vector<std::pair<std::string, std::string>> issueSession(const std::string& uin);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qz
