// The download request a front end hands over (ui/engine_requests.h).
#pragma once

#include "ui/engine_requests.h"
