// The command line's verification dialog, password prompt and login run.
#include "cli/headless_captcha.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "login/secrecy.h"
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

bool WriteFile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool Usable(std::FILE* f) { return f != nullptr && ::fcntl(::fileno(f), F_GETFL) != -1; }

}  // namespace

HeadlessCaptchaDialog::HeadlessCaptchaDialog(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

HeadlessCaptchaDialog::~HeadlessCaptchaDialog() {
  removePicture();
  if (tty_ != nullptr) std::fclose(tty_);
}

std::FILE* HeadlessCaptchaDialog::input() {
  if (in_ != nullptr) return in_;
  if (Usable(stdin)) return stdin;
  if (tty_ == nullptr) tty_ = std::fopen("/dev/tty", "re");
  return tty_;
}

void HeadlessCaptchaDialog::prepare() {
  std::lock_guard<std::mutex> lock(mutex_);
  code_.clear();
  ended_ = false;
}

bool HeadlessCaptchaDialog::pictureFromBytes(const std::string& bytes) {
  removePicture();
  if (bytes.empty()) {
    std::fprintf(out_, "No verification image was received.\n");
    return false;
  }
  if (!LooksLikePicture(bytes)) {
    std::fprintf(out_, "The verification image is damaged or not a picture.\n");
    return false;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qzalbum-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) return false;
  std::string path = dir + "/captcha" + ImageExtension(bytes);
  if (!WriteFile(path, bytes)) {
    ::rmdir(dir.c_str());
    return false;
  }
  pictureDir_ = dir;
  picturePath_ = path;
  std::fprintf(out_, "Verification image: %s\n", path.c_str());
  return true;
}

void HeadlessCaptchaDialog::showPicture() {}

int HeadlessCaptchaDialog::run() {
  std::FILE* in = input();
  std::string line;
  while (!ended_) {
    std::fprintf(out_, "Verification code: ");
    std::fflush(out_);
    if (in == nullptr || !ReadLine(in, &line)) {
      std::fprintf(out_, "\n");
      return 0;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      code_ = Utf8ToLocal(line);
      if (code_.size() < kShortestCode) {
        std::fprintf(out_, "The code has at least 4 characters.\n");
        continue;
      }
    }
    CaptchaConfirm();
  }
  return endValue_;
}

void HeadlessCaptchaDialog::end(int value) {
  endValue_ = value;
  ended_ = true;
}

std::string HeadlessCaptchaDialog::codeText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return code_;
}

void HeadlessCaptchaDialog::destroyPicture() { removePicture(); }

void HeadlessCaptchaDialog::removePicture() {
  if (!picturePath_.empty()) ::unlink(picturePath_.c_str());
  if (!pictureDir_.empty()) ::rmdir(pictureDir_.c_str());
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
  std::FILE* tty = std::fopen("/dev/tty", "r+e");
  if (tty == nullptr) return {};
  int fd = ::fileno(tty);
  std::fprintf(tty, "Password: ");
  std::fflush(tty);
  termios saved{};
  bool quiet = ::tcgetattr(fd, &saved) == 0;
  if (quiet) {
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    silent.c_lflag |= ECHONL;
    quiet = ::tcsetattr(fd, TCSAFLUSH, &silent) == 0;
  }
  std::string line;
  if (quiet) ReadLine(tty, &line);  // never read a password that would echo
  if (quiet) ::tcsetattr(fd, TCSAFLUSH, &saved);
  std::fclose(tty);
  std::string password = Utf8ToLocal(line);
  WipeText(&line);
  return password;
}

bool RunHeadlessLogin() {
  std::uint64_t before = LoginWorkersStarted();
  LoginCommand();
  WaitForLoginWorkers();
  return LoginWorkersStarted() > before && LastLoginSucceeded();
}

}  // namespace qz
