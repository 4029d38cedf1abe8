// The About window's text from the maker's servers, and the home page.
#include "app/handlers.h"
#include "app/online/online.h"
#include "app/ui/aboutwindow.h"
#include "app/ui/mainwindow.h"
#include "platform/browser.h"
#include "platform/misc.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/window.h"

#include <QPointer>

namespace tessaron {

void OnAboutMenu(MainWindow& w)
{
    auto* about = new AboutWindow(&w);
    about->setAttribute(Qt::WA_DeleteOnClose);
    platform::showSettled(about);
    LoadAboutText(*about);
}

void LoadAboutText(AboutWindow& about)
{
    const QPointer<AboutWindow> window(&about);
    const GbkText marker = AboutTextMarker();
    for (const GbkText& address : {AboutAddress(), AboutFallbackAddress()}) {
        // Drawn with its statement before the request holds the thread.
        platform::handleEvents();
        if (!window || !window->isVisible())
            return;  // closed meanwhile: nothing left to fill
        GbkText text = platform::untilZero(platform::readAddress(address, RequestTimeoutMs));
        if (text.contains(marker)) {
            window->编辑框1->setGbkText(text.replace(marker, GbkText()));
            return;
        }
    }
    platform::showTip(platform::fromUnicode(QStringLiteral("加载失败！")), platform::MessageOk);
    if (window)
        window->close();
}

void OnHomePageMenu(MainWindow&)
{
    platform::openInBrowser(HomePageAddress());
}

} // namespace tessaron
