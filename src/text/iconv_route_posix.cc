// The conversion routes over iconv: per-thread descriptors and the loop over them.
#include "text/iconv_route.h"

#include <iconv.h>

#include <cerrno>

namespace qz {
namespace {

struct RouteSpec {
  const char* to;
  const char* from;
  size_t maxGrowth;  // output bytes per input byte, at most
};

constexpr RouteSpec kRoutes[] = {
    {"CP936", "UTF-16LE", 1},
    {"GB18030", "UTF-8", 2},
    {"UTF-8", "GB18030", 3},
};
constexpr size_t kRouteCount = sizeof(kRoutes) / sizeof(kRoutes[0]);

// The descriptors of one thread, opened on first use, closed at thread end.
class ThreadDescriptors final {
 public:
  ~ThreadDescriptors() {
    for (iconv_t cd : cds_) {
      if (cd != kNone) iconv_close(cd);
    }
  }
  iconv_t get(IconvRoute route) {
    const size_t k = static_cast<size_t>(route);
    if (cds_[k] == kNone) cds_[k] = iconv_open(kRoutes[k].to, kRoutes[k].from);
    return cds_[k];
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t cds_[kRouteCount] = {kNone, kNone, kNone};
};

iconv_t DescriptorFor(IconvRoute route) {
  thread_local ThreadDescriptors descriptors;
  return descriptors.get(route);
}

}  // namespace

IconvStop ConvertRun(IconvRoute route, const char** in, size_t* left, std::string* out) {
  iconv_t cd = DescriptorFor(route);
  if (cd == reinterpret_cast<iconv_t>(-1)) return IconvStop::kInvalid;
  // The three routes are stateless: no shift state to reset between runs.
  const size_t growth = kRoutes[static_cast<size_t>(route)].maxGrowth;
  while (*left > 0) {
    const size_t used = out->size();
    out->resize(used + *left * growth + 8);
    char* dst = out->data() + used;
    size_t room = out->size() - used;
    char* src = const_cast<char*>(*in);
    const size_t rc = iconv(cd, &src, left, &dst, &room);
    const int err = errno;
    *in = src;
    out->resize(out->size() - room);
    if (rc != static_cast<size_t>(-1)) continue;
    if (err == EILSEQ) return IconvStop::kInvalid;
    if (err == EINVAL) return IconvStop::kIncomplete;
    if (err != E2BIG) return IconvStop::kInvalid;
  }
  return IconvStop::kDone;
}

}  // namespace qz
