// Picture intake: the three roads by which a picture reaches the main window,
// and the checks and working copy before it is decoded.
#include "intake.h"

#include "app/handlers.h"
#include "app/ui/mainwindow.h"
#include "platform/droptarget.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/misc.h"
#include "platform/screen.h"

namespace tessaron {
namespace {

GbkText text(const char* utf8)
{
    return platform::fromUnicode(QString::fromUtf8(utf8));
}

} // namespace

void OnPictureDropped(MainWindow& w, const GbkText& droppedList)
{
    if (droppedList.isEmpty()) {
        platform::showTip(text("没有接收到文件"), platform::MessageOk);
        return;
    }
    const GbkText first = platform::DropTarget::firstName(droppedList);
    OpenPicture(w, first);
    currentPicturePath = first;
}

void OnOpenMenu(MainWindow& w)
{
    if (!w.通用对话框导入.run())
        return;
    currentPicturePath = w.通用对话框导入.fileName;
    OpenPicture(w, w.通用对话框导入.fileName);
}

void ImportFromScreen(MainWindow& w)
{
    w.setVisible(false);
    platform::wait(500);
    const GbkText captureFile = captureFileName(platform::tickCount());
    if (!platform::captureScreen(captureFile, platform::ImageByContent)) {
        w.setVisible(true);
        platform::showTip(text("截取屏幕图片失败"), platform::MessageOk);
        return;
    }
    currentPicturePath = captureFile;
    platform::wait(100);
    w.setVisible(true);
    platform::wait(50);
    OpenPicture(w, captureFile);
    platform::deleteFile(captureFile);
}

void OpenPicture(MainWindow& w, const GbkText& path)
{
    if (platform::fileSize(path) > FileSizeLimit) {
        platform::showTip(text("文件不能大于100M"), platform::MessageOk);
        return;
    }
    const int formatCode = pictureFormatCode(path);
    if (formatCode == 0) {
        platform::showTip(text("不支持此格式！"), platform::MessageOk | platform::MessageIconInformation);
        return;
    }
    GbkText workingCopy;
    {
        // The bytes are read once, never more than the limit, and serve both the
        // picture and the digest, so a file that changes meanwhile cannot split them.
        const QByteArray bytes = platform::readFile(path, FileSizeLimit);
        if (!imageProcessor().loadFromBytes(bytes, formatCode)) {
            platform::showTip(text("图像错误！"), platform::MessageOk | platform::MessageIconInformation);
            return;
        }
        workingCopy = workingFileName(bytes, platform::tickCount());
    }
    // JPEG at the highest quality: every decode of the road reads this copy.
    imageProcessor().save(workingCopy, platform::ImageJpg);
    DecodePicture(w, workingCopy);
}

} // namespace tessaron
