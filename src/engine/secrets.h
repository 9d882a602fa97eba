// What a front end uses to keep the secrets it hands the engine (passwords,
// answers, cookies) out of places others can read: wiping them, and a
// process that writes no core dump and lets no other process read it.
#pragma once

#include "facilities/erase_secret.h"  // WipeText
#include "login/secrecy.h"            // KeepProcessPrivate
