// --login in the current dialect: the QR code on the terminal.
#pragma once

namespace qz {

class Engine;
class TerminalEvents;

/// Runs the QR-code login: each code printed on stderr in half blocks and
/// written as PNG to a private file (mode 0600, in a folder of its own)
/// whose path is printed; the polling state printed as it changes. The
/// folder is removed at the end, also when SIGINT or SIGTERM ends the wait
/// (the login is given up). Returns the exit status: kExitOk once logged
/// in; kExitFailed after a refusal, an expiry, the time limit or an error,
/// with the reason printed; the interrupt's (130, 143) after one.
int LoginByQrOnTerminal(Engine& engine, TerminalEvents& window);

}  // namespace qz
