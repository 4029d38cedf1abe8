#pragma once
// Opening an address in the default web browser. Only http and https
// addresses are opened; one written without a scheme, such as a bare host
// name, is taken as http. A test hook (in-process, or the environment value
// TESSARON_BROWSER_LOG=<file> for child processes, which appends the address
// as one line) records each address and opens nothing.
#include "text.h"

#include <functional>

namespace platform {

// Called with the address as it would be opened ("http://" put before one
// without a scheme) instead of the browser.
// Set it to an empty function to open real browsers.
using BrowserHook = std::function<void(const QString& address)>;
void setBrowserHook(BrowserHook hook);

// Returns whether the browser was asked to open the address.
bool openInBrowser(const GbkText& address);

} // namespace platform
