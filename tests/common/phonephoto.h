#pragma once
// A phone-style photo of a printed picture: laid on paper, seen in
// perspective on a table, unevenly lit, slightly blurred and noisy.
#include <QImage>
#include <QPolygonF>

namespace testphoto {

struct Photo {
    QImage image;
    QPolygonF printedCorners;  // where the printed picture's corners landed
};

// The picture is printed at its pixel size on a sheet 1.5 times as large;
// the sheet fills about three quarters of the photo.
Photo phonePhoto(const QImage& printed, const QSize& size, quint32 seed, int blurRadius = 2);

} // namespace testphoto
