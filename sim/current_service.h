// Today's dialect of the substitute: the QR-code login (xlogin, ptqrshow,
// ptqrlogin, check_sig), the JSON album and photo lists with paging, g_tk
// and qq_photo_key checks, the floatview list, and the refusals tests ask
// for (rate limit, firewall), in the forms of the variant asked for. Photo
// bytes are served by the classic side, videos here. What a client sends
// amiss is logged in the statistics as strict misses.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/sim_server.h"
#include "sim/strict_checks.h"
#include "sim/variant.h"

namespace qz::sim {

class CurrentService {
 public:
  /// mutex guards stats; both belong to the server and outlive this.
  CurrentService(const SimOptions& options,
                 const std::unordered_map<std::string, const SimAccount*>& accounts,
                 std::mutex& mutex, SimStats& stats);
  /// Answers req when path (its target's path, without scheme and host) is
  /// one of this dialect's; false otherwise.
  bool serve(const httplib::Request& req, const std::string& path, httplib::Response& res);
  /// Logs the misses of a photo request of album (owned by owner): its
  /// Referer, once the album was listed in this dialect.
  void checkPhotoRequest(const httplib::Request& req, const std::string& albumId,
                         const std::string& owner);
  const SimVariant& variant() const { return variant_; }
  /// The viewer of a Cookie header's session (p_skey, or skey); empty when
  /// it holds none the service issued.
  std::string viewerOf(const std::string& cookieHeader) const;
  /// A new session of uin as cookie pairs.
  std::vector<std::pair<std::string, std::string>> issueSession(const std::string& uin);

 private:
  struct QrCode {
    int polls = 0;
    bool expired = false;
  };

  void xlogin(const httplib::Request& req, httplib::Response& res);
  void qrShow(const httplib::Request& req, httplib::Response& res);
  void qrLogin(const httplib::Request& req, httplib::Response& res);
  void checkSig(const httplib::Request& req, httplib::Response& res);
  void albumList(const httplib::Request& req, httplib::Response& res);
  void photoList(const httplib::Request& req, httplib::Response& res);
  void floatview(const httplib::Request& req, httplib::Response& res);
  void smallPicture(const httplib::Request& req, const std::string& path, httplib::Response& res);
  void video(const httplib::Request& req, const std::string& path, httplib::Response& res);
  /// Logs the misses of a list request.
  void checkList(const httplib::Request& req, ListKind kind);
  /// Logs one miss of what the client sent (called without mutex_ held).
  void miss(const httplib::Request& req, const std::string& what);
  /// The later-page check of qq_photo_key; false when the page is refused.
  bool photoKeyAccepted(const httplib::Request& req, const SimAlbum& album,
                        const std::string& owner, httplib::Response& res);

  /// Answers a refusal (rate limit, firewall, stale session) when one is due;
  /// otherwise sets *viewer and returns false.
  bool refused(const httplib::Request& req, httplib::Response& res, std::string* viewer);
  const SimAlbum* albumOf(const httplib::Request& req, std::string* priv) const;
  /// One album of the list; question is its "question" member text, or empty.
  std::string albumEntry(const SimAlbum& album, bool allowAccess,
                         const std::string& question) const;
  std::string photoEntry(const SimAlbum& album, size_t n, bool damaged) const;
  std::string photoPageData(const SimAlbum& album, size_t start, int asked) const;
  std::string nextToken();

  const SimOptions& opt_;
  const std::unordered_map<std::string, const SimAccount*>& accounts_;
  std::mutex& mutex_;
  SimStats& stats_;
  const SimVariant variant_;

  // guarded by mutex_
  uint64_t serial_ = 0;
  int refusals_ = 0;
  std::map<std::string, QrCode> qrCodes_;
  std::map<std::string, std::string> signatures_;  // ptsigx -> uin
  std::map<std::string, std::string> sessions_;    // p_skey / skey -> uin
  std::map<std::string, std::string> photoKeys_;   // qq_photo_key -> "owner/album"
  std::map<std::string, bool> listedAlbums_;       // ids of albums whose photos were listed
};

}  // namespace qz::sim
