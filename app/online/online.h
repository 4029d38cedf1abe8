#pragma once
// The maker's servers: update information, the About text and the home page.
#include "platform/text.h"

namespace tessaron {

// Addresses and the About marker, read from the settings file each time
// (keys UpdateServer, AboutServer, AboutFallbackServer, HomePage,
// AboutTextMarker); compiled-in defaults lie under a reserved example domain.
GbkText UpdateAddress();
GbkText AboutAddress();
GbkText AboutFallbackAddress();
GbkText HomePageAddress();
GbkText AboutTextMarker();

// Every request to the servers ends within this time, answered or not.
constexpr int RequestTimeoutMs = 10000;

// The update information as the reply gives it, in reply order.
struct UpdateInfo {
    GbkText latestVersion;
    GbkText downloadUrl;
    GbkText promptText;
    GbkText bannerImageUrl;
    GbkText bannerLinkUrl;
    GbkText autoPrompt;
};

// The six fields of an update reply; all empty when it is not well-formed XML.
// Addresses that are not http or https addresses read as empty.
UpdateInfo ReadUpdateInfo(const QByteArray& reply);

// Set while an update check runs, until its result has been applied.
// User-interface thread only.
extern bool updateCheckRunning;

} // namespace tessaron
