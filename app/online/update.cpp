// The update check: the reply is downloaded on a worker thread and applied on
// the user-interface thread (banner strip, version test, prompts).
#include "app/handlers.h"
#include "app/online/online.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "platform/browser.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/thread.h"
#include "platform/window.h"

#include <QPointer>
#include <QXmlStreamReader>

#include <array>

namespace tessaron {

bool updateCheckRunning = false;

namespace {

constexpr double ProgramVersion = 3.1;
// Keeps rounding in the double subtraction from making an equal version look newer; also serves as
// the "greater than zero" test for autoPrompt.
constexpr double Tolerance = 1e-7;
// Height added when the banner appears and taken off when it goes.
constexpr int BannerStep = 48;

// The window whose check runs; it receives the result. User-interface thread only.
QPointer<MainWindow> checkingWindow;

GbkText webAddressOrEmpty(const GbkText& address)
{
    return platform::isWebAddress(address) ? address : GbkText();
}

void prompt(const UpdateInfo& info)
{
    if (platform::showTip(info.promptText, platform::MessageYesNo) == platform::IDYES)
        platform::openInBrowser(info.downloadUrl);
}

} // namespace

UpdateInfo ReadUpdateInfo(const QByteArray& reply)
{
    // By position: the first six children of the first element, whatever
    // their names.
    std::array<GbkText, 6> fields;
    QXmlStreamReader xml(reply);
    if (xml.readNextStartElement()) {
        // Ends at the root's closing tag. Children past the sixth are still read, so that the
        // reader moves on, but not stored.
        for (size_t n = 0; xml.readNextStartElement(); ++n) {
            // Reading up to the child's end tag lets the next call find its sibling; text inside
            // nested elements is included instead of raising an error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (n < fields.size())
                fields[n] = platform::fromUnicode(text);
        }
    }
    // A reply cut off after its sixth field fails here and is dropped whole. An error also makes
    // atEnd() true, so the loop cannot hang.
    while (!xml.atEnd())  // what follows must be well-formed too
        xml.readNext();
    if (xml.hasError())
        return {};
    return {fields[0], webAddressOrEmpty(fields[1]), fields[2], webAddressOrEmpty(fields[3]),
            webAddressOrEmpty(fields[4]), fields[5]};
}

void StartUpdateCheck(MainWindow& w, int mode)
{
    // Stored before the running test on purpose of order: a manual request during an automatic
    // check starts no second thread, but the running check then reports as a manual one.
    updateCheckMode = mode;
    if (updateCheckRunning)
        return;
    updateCheckRunning = true;
    checkingWindow = &w;
    platform::startThread(RunUpdateCheckThread);
}

void OnCheckUpdateMenu(MainWindow& w)
{
    StartUpdateCheck(w, 1);
}

void RunUpdateCheckThread()
{
    CheckForUpdate();
}

// Touches no widget or shared state on the worker thread. Two requests in a row can take up to 20
// seconds.
void CheckForUpdate()
{
    const QByteArray reply = platform::readAddress(UpdateAddress(), RequestTimeoutMs);
    UpdateInfo info = ReadUpdateInfo(reply);
    QByteArray bannerPicture = platform::readAddress(info.bannerImageUrl, RequestTimeoutMs);
    // Posted even when the downloads gave nothing, because only the code run from here clears
    // updateCheckRunning; without it no later check could start.
    platform::postToUiThread([info = std::move(info), bannerPicture = std::move(bannerPicture)]() mutable {
        if (MainWindow* w = checkingWindow)
            ApplyUpdateInfo(*w, std::move(info), std::move(bannerPicture));
        else
            updateCheckRunning = false;  // the window is gone: nothing to show
    });
}

void ApplyUpdateInfo(MainWindow& w, UpdateInfo info, QByteArray bannerPicture)
{
    bannerLink = info.bannerLinkUrl;
    w.图片框1->setPicture(bannerPicture);
    // Each branch acts only on a change of state, so a second check with the banner already shown
    // does not add another 48 pixels. isHidden() looks at the strip's own flag and is not misled
    // by a minimised window.
    if (!bannerLink.isEmpty() && w.图片框1->isHidden()) {
        platform::setOuterHeight(&w, platform::outerHeight(&w) + BannerStep);
        w.图片框1->show();
    } else if (bannerLink.isEmpty() && !w.图片框1->isHidden()) {
        w.图片框1->hide();
        platform::setOuterHeight(&w, platform::outerHeight(&w) - BannerStep);
    }

    const bool newer = platform::textToNumber(info.latestVersion) - ProgramVersion > Tolerance;
    if (newer) {
        // An automatic check prompts only if the reply asks for it; a manual one always gets an
        // answer.
        if (updateCheckMode == 1 || platform::textToNumber(info.autoPrompt) > Tolerance)
            prompt(info);
    } else if (updateCheckMode == 1) {
        platform::showTip(platform::fromUnicode(QStringLiteral("当前已是最新版本 ")) + platform::numberToText(ProgramVersion),
                          platform::MessageOk);
    }
    // Cleared last, so no new check starts while a prompt is still being answered.
    updateCheckRunning = false;
}

void OnBannerClick(MainWindow&)
{
    if (!bannerLink.isEmpty())
        platform::openInBrowser(bannerLink);
}

} // namespace tessaron
