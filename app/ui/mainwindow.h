#pragma once
// The main converter's window. Controls are members named as the program names
// them and carry the same Qt object names.
#include "platform/dialogs.h"
#include "platform/droptarget.h"
#include "platform/widgets.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QMenu;

namespace tessaron {

using platform::BalloonTip;
using platform::DataEdit;
using platform::PictureBox;
using platform::SpinControl;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Client area: the central widget under the menu bar; control places count from it.
    QWidget* clientArea() const { return centralWidget(); }

    QLabel* 标签1 = nullptr;
    QComboBox* 组合框纠错等级 = nullptr;
    QLabel* 标签2 = nullptr;
    QComboBox* 组合框版本 = nullptr;
    QLabel* 标签3 = nullptr;
    QComboBox* 组合框掩模 = nullptr;
    SpinControl* 调节器1 = nullptr;
    QRadioButton* 单选框PDF = nullptr;
    QRadioButton* 单选框JPG = nullptr;
    QRadioButton* 单选框TIF = nullptr;
    DataEdit* 编辑框数据 = nullptr;
    QPushButton* 按钮生成 = nullptr;
    QPushButton* 按钮导出 = nullptr;
    PictureBox* 图片框原 = nullptr;
    PictureBox* 图片框后 = nullptr;
    PictureBox* 图片框1 = nullptr;
    BalloonTip* 气球提示框1 = nullptr;
    platform::CommonDialog 通用对话框导入;
    platform::CommonDialog 通用对话框导出;
    platform::DropTarget* 拖放对象1 = nullptr;  // registered for the window at start-up

    QMenu* 文件 = nullptr;
    QMenu* 设置 = nullptr;
    QMenu* 帮助 = nullptr;
    QAction* 打开 = nullptr;
    QAction* 从屏幕上导入 = nullptr;
    QAction* 退出 = nullptr;
    QAction* 注册组件 = nullptr;
    QAction* 像素版二维码转换 = nullptr;
    QAction* 检测更新 = nullptr;
    QAction* 关于 = nullptr;
    QAction* 作者主页 = nullptr;

protected:
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace tessaron
