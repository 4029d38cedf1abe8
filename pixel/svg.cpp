// The SVG export: the module bitmap of the last successful check as black
// squares or circles, into the file the user names.
#include "pixel/convert.h"
#include "pixel/globals.h"
#include "pixel/handlers.h"
#include "pixel/pixelwindow.h"
#include "platform/files.h"
#include "platform/misc.h"
#include "platform/msgbox.h"

#include <QRadioButton>

namespace tessaron::pixel {

void ExportSvg(PixelWindow& w)
{
    w.通用对话框3.fileName = DefaultSvgName(currentPicturePath);
    if (!w.通用对话框3.run())
        return;
    platform::waitWithoutInput(100);
    platform::ImageObject bitmap;
    bitmap.loadFromBytes(w.画板2->pictureBytes(), platform::ImageByContent);
    // A file that cannot be written is said so, and the panel stays for another try.
    if (!platform::writeFile(w.通用对话框3.fileName, SvgDocument(bitmap, w.单选框直->isChecked()))) {
        platform::showTip(platform::fromUnicode(QStringLiteral("导出失败：无法写入文件 ")) + w.通用对话框3.fileName,
                          platform::MessageOk);
        return;
    }
    platform::waitWithoutInput(200);
    w.图片框4->hide();
}

} // namespace tessaron::pixel
