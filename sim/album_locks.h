// Locked albums of today's dialect: the question listed for them, and the
// question and answer a list request must carry to open one.
#pragma once

#include <httplib.h>

#include <map>
#include <string>

#include "sim/sim_server.h"

namespace qz::sim {

/// The lock of album id; null when none is set.
const SimLock* LockOf(const std::map<std::string, SimLock>& locks, const std::string& id);

/// ",\"question\":\"...\"" for an album list entry of a lock with a
/// question; empty otherwise.
std::string QuestionMember(const SimLock* lock);

/// True when req opens a locked album: its answer is the MD5 hex (either
/// case) of the lock's answer, and its question the lock's question.
bool AnswerOpens(const SimLock* lock, const httplib::Request& req);

}  // namespace qz::sim
