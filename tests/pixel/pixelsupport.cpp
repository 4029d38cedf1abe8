/*
 * Builds a converter window on newly initialised globals and turns drawn symbols into picture
 * bytes for its frame. The window lives inside the lifetime of the globals, so the fixture deletes
 * it before releasing them. Pictures are encoded by the platform image object, not by Qt's
 * writers.
 */
#include "pixelsupport.h"

#include "pixel/handlers.h"
#include "platform/image.h"
#include "testsupport.h"

#include <QtTest>
#include <qrcodegen.hpp>

namespace pixeltest {

using namespace tessaron::pixel;

static PixelWindow* newWindow()
{
    // The member w is a reference, bound before the constructor body runs, so the globals have to
    // be initialised here.
    InitPixelGlobals();
    return new PixelWindow;
}

PixelFixture::PixelFixture() : w(*newWindow())
{
    OnPixelWindowCreated(w);
}

PixelFixture::~PixelFixture()
{
    delete &w;
    ReleasePixelGlobals();
}

QByteArray croppedSymbol(const QByteArray& data, int version, int moduleSize)
{
    return jpegBytes(testsupport::drawSymbol(testsupport::encodeSymbol(data, 1, version), moduleSize, 0));
}

bool PixelFixture::shownWith(const QByteArray& picture)
{
    w.图片框1->setPicture(picture);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

bool showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

static QByteArray encoded(const QImage& image, int code)
{
    platform::ImageObject o;
    o.setImage(image);
    return o.encode(code);
}

QByteArray jpegBytes(const QImage& image) { return encoded(image, platform::ImageJpg); }
QByteArray bmpBytes(const QImage& image) { return encoded(image, platform::ImageBmp); }

} // namespace pixeltest
