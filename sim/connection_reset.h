// Resets a served TCP connection (RST) without closing its descriptor, so the
// HTTP library may close it later as usual. Used for injected faults only.
#pragma once

namespace qz::sim {

/// Finds this process's socket from 127.0.0.1:localPort to remotePort and
/// aborts the connection with a reset. False when no such socket is found.
bool ResetConnection(int localPort, int remotePort);

/// Shuts down every accepted connection on localPort (the descriptors stay
/// open for their owners), so that threads waiting on idle keep-alive
/// connections end at once.
void ShutdownConnections(int localPort);

}  // namespace qz::sim
