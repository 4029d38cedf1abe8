#pragma once
// Reading a web address into bytes by GET. Only http and https addresses are
// read; every request has a time limit.
#include "text.h"

namespace platform {

// An http or https address with a host.
bool isWebAddress(const GbkText& address);

// The bytes a GET of the address returns; empty on any failure: not a web
// address, no answer, an error status, or no complete reply within timeoutMs.
// Usable on any thread with an application object; on the user-interface
// thread the request is a held wait (platform/heldwait.h).
QByteArray readAddress(const GbkText& address, int timeoutMs);

} // namespace platform
