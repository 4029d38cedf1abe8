#pragma once
// The About window: one read-only edit box holding a statement, which the
// downloaded About text replaces when the window opens.
#include "platform/text.h"
#include "platform/widgets.h"

#include <QWidget>

namespace tessaron {

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // The statement the edit box holds as laid out.
    static GbkText statement();

    platform::DataEdit* 编辑框1 = nullptr;
};

} // namespace tessaron
