#pragma once
// The pixel converter's window: frameless, drawn by its skin, with the frame
// that shows the symbol, the module grid's templates, the drawing boards and
// the result panel. Controls are members named as the program names them and
// carry the same Qt object names.
#include "platform/dialogs.h"
#include "platform/droptarget.h"
#include "platform/widgets.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QRadioButton;

namespace tessaron::pixel {

using platform::DataEdit;
using platform::DrawingBoard;
using platform::GraphicButton;
using platform::PictureBox;
using platform::ShapeBox;
using platform::SpinEdit;
using platform::SuperButton;

class PixelWindow : public QWidget {
    Q_OBJECT
public:
    explicit PixelWindow(QWidget* parent = nullptr);
    ~PixelWindow() override;

    GraphicButton* 图形按钮2 = nullptr;  // minimise
    GraphicButton* 图形按钮1 = nullptr;  // close
    SuperButton* 超级按钮1 = nullptr;    // 导入
    SpinEdit* 编辑框1 = nullptr;         // the module count
    SuperButton* 超级按钮3 = nullptr;    // SVG
    PictureBox* 图片框1 = nullptr;       // the frame
    DrawingBoard* 画板1 = nullptr;       // a capture of the frame
    ShapeBox* 外形框2 = nullptr;         // template of the horizontal grid lines
    ShapeBox* 外形框1 = nullptr;         // template of the vertical grid lines
    DrawingBoard* 画板2 = nullptr;       // the module bitmap
    PictureBox* 图片框4 = nullptr;       // the result panel
    QLabel* 标签2 = nullptr;
    DataEdit* 编辑框2 = nullptr;         // the decoded data text
    QLabel* 标签1 = nullptr;
    QRadioButton* 单选框直 = nullptr;
    QRadioButton* 单选框圆 = nullptr;
    PictureBox* 图片框5 = nullptr;
    PictureBox* 图片框6 = nullptr;
    SuperButton* 超级按钮12 = nullptr;   // 取消
    SuperButton* 超级按钮11 = nullptr;   // 确定导出
    platform::Timer* 时钟1 = nullptr;
    platform::DropTarget* 拖放对象1 = nullptr;  // registered for the window at creation
    platform::CommonDialog 通用对话框1;
    platform::CommonDialog 通用对话框3;
    platform::CommonDialog 通用对话框2;

signals:
    // The window was closed by the window system.
    void closed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPixmap skin_;
};

} // namespace tessaron::pixel
