/*
 * Builds a fixed-border window around one read-only edit box and fills that box from statement().
 * The text is written as Unicode and passes through platform::fromUnicode, because the box takes
 * GbkText. Window and box share the Background colour, so the box shows no edge of a different
 * shade.
 */
#include "aboutwindow.h"

#include "platform/window.h"

namespace tessaron {
namespace {

const QColor Background(20, 110, 90);

} // namespace

GbkText AboutWindow::statement()
{
    return platform::fromUnicode(QStringLiteral(
        "Tessaron 3.1（二维码转换）\r\n"
        "\r\n"
        "本软件把含有二维码的图片重新生成为清晰的二维码。您可以用“文件”菜单打开 BMP、GIF、JPG 或 TIF 图片，"
        "把图片文件拖放到主窗口上，或者从屏幕上导入。识别出二维码后，软件按您选择的版本、纠错等级和掩模重新绘制它，"
        "并可导出为 PDF、JPG 或 TIF 文件。\r\n"
        "\r\n"
        "本软件免费使用。图片的识别与二维码的生成都在您的电脑上完成，软件不会上传您的图片和数据。"
        "使用者对所生成的内容自行负责；因使用本软件造成的任何直接或间接损失，作者不承担责任。\r\n"
        "\r\n"
        "遇到问题或有改进建议，欢迎通过“帮助”菜单中的“作者主页”与作者联系。感谢您的使用！"));
}

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, platform::FixedBorderFrame)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("窗口关于"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Background);
    setPalette(pal);
    platform::setLaidOutOuterSize(this, 600, 360);

    编辑框1 = new platform::DataEdit(this);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    编辑框1->setGeometry(15, 8, 572, 316);
    编辑框1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    编辑框1->setReadOnly(true);
    编辑框1->setFont(platform::songtiFont(16));
    QPalette edit = 编辑框1->palette();
    // Base is the palette role a text edit paints behind its text. Setting only the window's own
    // role would leave the box in its default colour.
    edit.setColor(QPalette::Base, Background);
    edit.setColor(QPalette::Text, QColor(255, 255, 0));
    编辑框1->setPalette(edit);
    编辑框1->setGbkText(statement());
}

} // namespace tessaron
