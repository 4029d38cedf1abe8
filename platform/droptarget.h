#pragma once
// A file drop target: once registered for a window, files dropped anywhere on
// it raise filesDropped with their names joined by CR LF.
#include "text.h"

#include <QObject>

class QWidget;

namespace platform {

class DropTarget : public QObject {
    Q_OBJECT
public:
    explicit DropTarget(QObject* parent = nullptr);
    bool registerWindow(QWidget* window);
    // The dropped local file names as one text, joined by CR LF.
    static GbkText joinNames(const QStringList& hostFiles);
    // The first of the names in such a text (the text itself when it holds one).
    static GbkText firstName(const GbkText& names);
signals:
    void filesDropped(const GbkText& names);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    QWidget* window_ = nullptr;
};

} // namespace platform
