// Civil dates to days and back by the proleptic Gregorian calendar, so that
// no time-zone database (nor the machine's zone) takes part.
#include "download/list_time.h"

#include <cstdio>

namespace qz {
namespace {

constexpr int64_t kChinaOffset = 8 * 3600;

// Days from 1970-01-01 to year-month-day.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, which puts a leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  // Floors the division for negative years too, so that yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 counts as year 1969: era 4, yoe 369, doy 306, doe 135080; 4 * 146097 + 135080 is
  // 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460 of an era, a 29 February, gives 1459
  // / 365 = 3 and stays in year 3; undivided by this correction it would open year 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the digits at text[at, at + count), or -1.
int Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t k = at; k < at + count; ++k) {
    if (!IsDigit(text[k])) return -1;
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

int DaysInMonth(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Iso(int64_t seconds, int64_t offset, const char* zone) {
  const int64_t local = seconds + offset;
  int64_t days = local / 86400, rest = local % 86400;
  // Division truncates toward zero, so a time before 1970 is moved to the day below: -1 in UTC
  // becomes day -1, second 86399, or 1969-12-31T23:59:59Z.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int64_t y;
  int m, d;
  CivilFromDays(days, &y, &m, &d);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d%s", static_cast<long long>(y),
                m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60), zone);
  return text;
}

}  // namespace

int64_t ListTime(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return kNoTime;
  bool number = true;
  for (char c : text) number = number && IsDigit(c);
  if (number) {
    // Twelve digits, leading zeros included, keep the sum below far from overflowing.
    if (text.size() > 12) return kNoTime;
    int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value > 0 ? value : kNoTime;
  }
  const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
  // The order matters: a text shorter than ten characters has already failed on a -1 from Digits
  // before text[4] and text[7] are read, and m is in range before DaysInMonth indexes its table.
  if (y < 1970 || m < 1 || m > 12 || d < 1 || text[4] != '-' || text[7] != '-' ||
      d > DaysInMonth(y, m))
    return kNoTime;
  int hh = 0, mm = 0, ss = 0;
  if (text.size() > 10) {
    hh = Digits(text, 11, 2), mm = Digits(text, 14, 2), ss = Digits(text, 17, 2);
    // The length is tested before any single character is read. Second 60 is let through and runs
    // into the next minute.
    if (text.size() != 19 || IsDigit(text[10]) || text[13] != ':' || text[16] != ':' || hh < 0 ||
        hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 60)
      return kNoTime;
  }
  // China's midnight comes eight hours before UTC's: "1970-01-02" gives 86400 - 28800 = 57600,
  // while "1970-01-01 08:00:00" gives 0 and so counts as no time.
  const int64_t seconds = DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60 + ss - kChinaOffset;
  return seconds > 0 ? seconds : kNoTime;
}

std::string ChinaTimeText(int64_t seconds) { return Iso(seconds, kChinaOffset, "+08:00"); }

std::string UtcTimeText(int64_t seconds) { return Iso(seconds, 0, "Z"); }

}  // namespace qz
