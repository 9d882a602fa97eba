// RawService: cpp-httplib on loopback with the answers a test writes.
#include "tests/badinput/raw_service.h"

namespace qz::testing {

RawService::RawService() {
  // The server calls this factory when it starts listening and owns the pool it returns. Several
  // workers are needed because a handler may block until another request arrives, as a photo list
  // held back until a photo is asked for does.
  http_.server().new_task_queue = [] { return new httplib::ThreadPool(8); };
}

void RawService::onGet(const std::string& pattern, httplib::Server::Handler handler) {
  http_.server().Get(pattern, std::move(handler));
}

void RawService::serveBytes(const std::string& path, const std::string& body) {
  // The body is captured by value because the handler runs long after this call has returned.
  onGet(path, [body](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "text/xml");
  });
}

void RawService::serveSelfRoute() {
  // Capturing this ties the handler to the service, which must stay alive while it serves. The
  // address is built anew for each request.
  onGet("/GetRoute", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content("<data><p>" + hostPort() + "</p><nu>" + hostPort() + "</nu></data>",
                    "text/xml");
  });
}

void RawService::serveOneAlbum(const std::vector<std::pair<std::string, std::string>>& photos) {
  serveSelfRoute();
  serveBytes("/10001/16", RawAlbumList({{"a", "a1"}}));
  // The query is not part of the matched path, so the same list answers whatever album is asked
  // for.
  onGet("/cgi-bin/common/cgi_view_album",
        [this, photos](const httplib::Request&, httplib::Response& res) {
          std::vector<std::pair<std::string, std::string>> listed;
          for (const auto& [title, path] : photos)
            listed.emplace_back(title, "http://" + hostPort() + path);
          res.set_content(RawPhotoList(listed), "text/xml");
        });
}

std::string RawAlbumList(const std::vector<std::pair<std::string, std::string>>& albums) {
  std::string body = "<data>\n";
  for (const auto& [name, id] : albums) {
    // The blank before "]]>" is required: the album parser does not capture a name without it. The
    // total stays 1 even where a test lists more photos.
    body += "<album><name><![CDATA[" + name +
            " ]]></name><priv>1</priv><desc><![CDATA[ ]]></desc>"
            "<total>1</total><id>" +
            id + "</id></album>\n";
  }
  return body + "</data>\n";
}

std::string RawPhotoList(const std::vector<std::pair<std::string, std::string>>& photos) {
  std::string body = "<data>\n";
  for (const auto& [title, address] : photos) {
    // Title and address go in unescaped, so a line break in a title reaches the client as it is.
    body += "<pic><modifytime>2012-01-01</modifytime><name><![CDATA[" + title +
            " ]]></name><origin>1</origin><origin_url><![CDATA[" + address +
            " ]]></origin_url></pic>\n";
  }
  return body + "</data>\n";
}

}  // namespace qz::testing
