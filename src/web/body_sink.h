// BodySink: where a response body goes as it arrives, for bodies too large
// to hold in memory (photos go straight to their temporary file).
#pragma once

#include <cstddef>

namespace qz {

class BodySink {
 public:
  virtual ~BodySink() = default;
  /// Takes the next bytes of the body. False stops the transfer; the send
  /// then fails with the sink's own reason (see WebClient::lastError).
  virtual bool write(const char* data, std::size_t size) = 0;
  /// Called once an exchange's request has gone out (or its connection is
  /// being made), before the answer is awaited: the time a sink may spend on
  /// work of its own that the answer need not wait for.
  virtual void awaiting() {}
};

}  // namespace qz
