#pragma once
// The ground of the programs' icons, drawn at build time: a square plate with
// rounded corners and a white paper with rounded corners on it.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

inline QImage iconPlate(int side, const QColor& plate, const QRectF& paper, qreal paperRadius)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, side, side), 40, 40);
    p.fillPath(outline, plate);
    QPainterPath sheet;
    sheet.addRoundedRect(paper, paperRadius, paperRadius);
    p.fillPath(sheet, Qt::white);
    return image;
}
