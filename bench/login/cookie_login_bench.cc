// Cost of a cookies file of N cookies: parsing it alone, and the whole cookie
// login (parse, keep the service's, fill a session's store, read the
// identity back), for a cookies.txt of N distinct qq.com cookies.
//
//   build/bin/cookie_login_bench --benchmark_filter=Cookie
#include <benchmark/benchmark.h>

#include <string>

#include "login/cookie_file.h"
#include "login/service_session.h"
#include "web/web_session.h"

namespace {

std::string CookiesText(int count) {
  std::string text = "# Netscape HTTP Cookie File\n";
  text += ".qzone.qq.com\tTRUE\t/\tFALSE\t0\tuin\to0277892183\n";
  text += ".qzone.qq.com\tTRUE\t/\tFALSE\t0\tp_skey\tabcdef\n";
  for (int i = 2; i < count; ++i)
    text += ".qq.com\tTRUE\t/\tFALSE\t0\tc" + std::to_string(i) + "\tv" + std::to_string(i) + "\n";
  return text;
}

void BM_CookieParse(benchmark::State& state) {
  const std::string text = CookiesText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qz::ServiceCookies(qz::ParseCookieFile(text)));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CookieParse)->Arg(3000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CookieLogin(benchmark::State& state) {
  const std::string text = CookiesText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    qz::WebSession session;
    std::string err;
    if (!qz::LoginWithCookieText(session, text, &err)) state.SkipWithError(err.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CookieLogin)
    ->Arg(3000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
