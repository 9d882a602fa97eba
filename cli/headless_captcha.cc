// The command line's verification dialog, password prompt and login run.
#include "cli/headless_captcha.h"

#include <cstdlib>
#include <utility>

#include "cli/console.h"
#include "cli/environment_secret.h"
#include "engine/secrets.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr size_t kShortestCode = 4;

// One line without its line end; false at end of input with nothing read.
bool ReadLine(std::FILE* in, std::string* line) {
  line->clear();
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return c != EOF || !line->empty();
}

// File name extension from the image's leading bytes.
const char* ImageExtension(const std::string& bytes) {
  if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return ".jpg";
  if (bytes.rfind("\x89PNG", 0) == 0) return ".png";
  if (bytes.rfind("GIF8", 0) == 0) return ".gif";
  if (bytes.rfind("BM", 0) == 0) return ".bmp";
  return ".img";
}

// Whether bytes can be a picture: a known signature, and for a JPEG its
// end marker near the end (a cut-off download has none).
bool LooksLikePicture(const std::string& bytes) {
  const std::string ext = ImageExtension(bytes);
  if (ext == ".img") return false;
  if (ext != ".jpg") return true;
  size_t from = bytes.size() > 32 ? bytes.size() - 32 : 3;
  return bytes.find("\xFF\xD9", from) != std::string::npos;
}

}  // namespace

HeadlessCaptchaDialog::HeadlessCaptchaDialog(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

HeadlessCaptchaDialog::~HeadlessCaptchaDialog() {
  removePicture();
  if (tty_ != nullptr) std::fclose(tty_);
}

std::FILE* HeadlessCaptchaDialog::input() {
  if (in_ != nullptr) return in_;
  if (StreamUsable(stdin)) return stdin;
  if (tty_ == nullptr) tty_ = OpenTerminalForReading();
  return tty_;
}

bool HeadlessCaptchaDialog::writePicture(const std::string& bytes) {
  removePicture();
  if (bytes.empty()) {
    PrintText(out_, "qzalbum: cannot show the verification image: none was received\n");
    return false;
  }
  if (!LooksLikePicture(bytes)) {
    PrintText(out_,
              "qzalbum: cannot show the verification image: it is damaged or no picture\n");
    return false;
  }
  std::string dir = MakePrivateFolder();
  if (dir.empty()) {
    WriteText(out_,
              "qzalbum: cannot write the verification image: no private folder "
              "could be made in the temporary folder\n");
    return false;
  }
  std::string path = dir + "/captcha" + ImageExtension(bytes);
  if (!WriteNewPrivateFile(path, bytes)) {
    PrintText(out_, "qzalbum: cannot write the verification image to %s\n", path.c_str());
    RemoveFolder(dir);
    return false;
  }
  pictureDir_ = dir;
  picturePath_ = path;
  PrintText(out_, "Verification image: %s\n", path.c_str());
  return true;
}

void HeadlessCaptchaDialog::show(const std::string& bytes,
                                 const std::function<void(const std::string&)>& confirm,
                                 const std::function<void()>& cancel) {
  ended_ = false;
  writePicture(bytes);
  std::FILE* in = input();
  std::string line;
  while (!ended_) {
    PrintText(out_, "Verification code: ");
    std::fflush(out_);
    if (in == nullptr || !ReadLine(in, &line)) {
      PrintText(out_, "\n");
      return cancel();
    }
    std::string code = Utf8ToLocal(line);
    WipeText(&line);
    if (code.size() < kShortestCode) {
      PrintText(out_, "qzalbum: cannot take the code: it has at least 4 characters\n");
      continue;
    }
    confirm(code);
    WipeText(&code);
  }
}

void HeadlessCaptchaDialog::end() {
  ended_ = true;
  removePicture();
}

void HeadlessCaptchaDialog::removePicture() {
  if (!picturePath_.empty()) RemoveFile(picturePath_);
  if (!pictureDir_.empty()) RemoveFolder(pictureDir_);
  picturePath_.clear();
  pictureDir_.clear();
}

std::string ReadPassword() {
  std::string secret = TakeEnvironmentSecret("QZALBUM_PASSWORD");
  if (!secret.empty()) {
    std::string password = Utf8ToLocal(secret);
    WipeText(&secret);
    return password;
  }
  std::string line;
  ReadHiddenLine("Password: ", &line);
  std::string password = Utf8ToLocal(line);
  WipeText(&line);
  return password;
}

}  // namespace qz
