// Where the program finds the maker: our values, kept in the settings file.
#include "app/online/online.h"
#include "platform/settings.h"

namespace tessaron {
namespace {

GbkText settingText(const char* key, const char* fallback)
{
    return platform::fromUnicode(platform::setting(QString::fromLatin1(key), QString::fromLatin1(fallback)));
}

} // namespace

// A server part is a scheme and a host with an optional port, such as
// "http://127.0.0.1:8080"; the paths are put after it.
GbkText UpdateAddress()
{
    return settingText("UpdateServer", "https://update.tessaron.example") + "/qt/yz/ruvel/3.php";
}

GbkText AboutAddress()
{
    return settingText("AboutServer", "https://about.tessaron.example") + "/qt/yz/gy.php";
}

GbkText AboutFallbackAddress()
{
    return settingText("AboutFallbackServer", "https://about2.tessaron.example") + "/qt/yz/gy.php";
}

GbkText HomePageAddress()
{
    return settingText("HomePage", "www.tessaron.example");
}

GbkText AboutTextMarker()
{
    const GbkText fallback = "<!--15926535-->";
    const GbkText marker = settingText("AboutTextMarker", fallback.constData());
    // Every text holds the empty text: an empty marker would make any reply valid.
    return marker.isEmpty() ? fallback : marker;
}

} // namespace tessaron
