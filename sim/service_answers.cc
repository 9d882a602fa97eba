// Answer texts shaped like the real service's: XML fragments whose CDATA
// sections end with a blank, as the program's patterns expect.
#include "sim/service_answers.h"

#include <cstdio>

#include "sim/gbk.h"

namespace qz::sim {
namespace {

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<data>\n";

std::string Cdata(const std::string& element, const std::string& utf8) {
  return "<" + element + "><![CDATA[" + Utf8ToGbk(utf8) + " ]]></" + element + ">\n";
}

std::string Element(const std::string& element, const std::string& value) {
  return "<" + element + ">" + value + "</" + element + ">\n";
}

// A modification time without blanks, different per photo: the upload
// time today's dialect lists, its blank written as "_".
std::string ModifyTime(size_t index) {
  std::string text = SimUploadTime(index + 1);
  text[10] = '_';
  return text;
}

}  // namespace

std::string RouteAnswer(const std::string& uin, const std::string& albumHost,
                        const std::string& photoHost) {
  return std::string(kXmlHead) + Element("u", uin) + Element("p", albumHost) +
         Element("nu", photoHost) + Element("s", albumHost) + "</data>\n";
}

std::string AlbumListAnswer(const SimAccount* account, bool withFriendsOnly) {
  std::string body = kXmlHead;
  if (account) {
    for (const SimAlbum& album : account->albums) {
      if (album.priv == "4" && !withFriendsOnly) continue;
      body += "<album>\n" + Cdata("name", album.name) + Element("priv", album.priv) +
              Cdata("desc", album.desc) + Element("total", std::to_string(album.photos.size())) +
              Element("id", album.id) + "</album>\n";
    }
  }
  return body + "</data>\n";
}

std::string PhotoListAnswer(const SimAlbum* album, const std::string& photoBase) {
  std::string body = kXmlHead;
  if (!album) return body + "</data>\n";
  body.reserve(album->photos.size() * (300 + photoBase.size()));
  body += Element("albumid", album->id) + Element("picnum", std::to_string(album->photos.size()));
  for (size_t i = 0; i < album->photos.size(); ++i) {
    const SimPhoto& photo = album->photos[i];
    const std::string address = !photo.address.empty()
                                    ? photo.address
                                    : photoBase + album->id + "/" + std::to_string(i + 1) + ".jpg";
    body += "<pic>\n" + Element("modifytime", ModifyTime(i)) + Element("pictype", "1") +
            Cdata("name", album->photos[i].title) + Cdata("desc", SimPhotoDescription(i + 1)) +
            Element("origin", "1") + Cdata("origin_url", address) + Element("width", "640") +
            Element("height", "480") + "</pic>\n";
  }
  return body + "</data>\n";
}

std::string LoginOkAnswer(const std::string& host, const std::string& uin) {
  return "ptuiCB('0','0','http://" + host +
         "/qzone/v5/loginsucc.html?para=izone','0','登录成功！', '" + uin + "');";
}

std::string LoginBadCodeAnswer() {
  return "ptuiCB('4','0','','0','您输入的验证码不正确，请重新输入。', '');";
}

std::string LoginBadPasswordAnswer() {
  return "ptuiCB('3','0','','0','您输入的帐号或密码不正确，请重新输入。', '');";
}

}  // namespace qz::sim
