// EngineParts: what an Engine holds, in the order they are made and (in
// reverse) ended. The engine's own: no front end sees it.
#pragma once

#include <thread>

#include "catalogue/catalogue.h"
#include "download/downloader.h"
#include "engine/engine_options.h"
#include "engine/events_relay.h"
#include "login/login_service.h"
#include "web/web_session.h"

namespace qz {

class EngineParts {
 public:
  explicit EngineParts(const EngineOptions& options);
  ~EngineParts();

  WebSession web;  // first: every other part uses it
  EventsRelay relay;
  Catalogue catalogue;
  Downloader downloader;
  LoginService login;
  LoginResult startLogin;
  std::thread albumLister;
};

}  // namespace qz
