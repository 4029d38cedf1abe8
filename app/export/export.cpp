/*
 * Saves the current symbol as PDF, JPEG or TIFF. The click handler refuses an empty data text,
 * asks for a name and hands it on; the export itself then sets up a report through the render
 * code. A PDF goes from the engine straight into the chosen file, while a picture takes a detour
 * through a temporary render that is decoded and cropped first. Both steps read the format from
 * the radio buttons, so the choice must not change between them.
 */
#include "app/common.h"
#include "app/handlers.h"
#include "app/render/render.h"
#include "app/ui/mainwindow.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/msgbox.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRadioButton>

namespace tessaron {
namespace {

struct ExportFormat {
    const char* ending;
    const char* filter;
    int imageType;  // 0 for the PDF
};

const ExportFormat Pdf{".PDF", "*.PDF|*.PDF", 0};
const ExportFormat Jpg{".JPG", "*.JPG|*.JPG", gridpp::greitJPEG};
const ExportFormat Tif{".TIF", "*.TIF|*.TIF", gridpp::greitTIFF};

// The first checked of the three radio buttons (one of them always is).
const ExportFormat& checkedFormat(const MainWindow& w)
{
    if (w.单选框PDF->isChecked())
        return Pdf;
    if (w.单选框JPG->isChecked())
        return Jpg;
    if (w.单选框TIF->isChecked())
        return Tif;
    return Pdf;
}

// A name that names no file, a name taken by a folder, or a folder that is
// missing or closed to us, rather than a symbol that cannot be drawn.
bool cannotWriteTo(const GbkText& out)
{
    const QString host = platform::hostPath(out);
    if (host.isEmpty())
        return true;
    const QFileInfo file(host);
    const QFileInfo folder(file.absolutePath());
    return file.exists() ? file.isDir() || !file.isWritable() : !folder.isDir() || !folder.isWritable();
}

// Runs after the failure and only picks the message: the state of the path at this moment decides
// between an unwritable file and unusable options.
void reportExportFailure(const GbkText& out)
{
    const GbkText text = cannotWriteTo(out)
                             ? platform::fromUnicode(QStringLiteral("导出失败：无法写入文件 ")) + out
                             : platform::fromUnicode(QStringLiteral("导出失败：无法用当前的选项生成二维码"));
    platform::showTip(text, platform::MessageOk);
}

} // namespace

void OnExportClick(MainWindow& w)
{
    if (w.编辑框数据->gbkText().isEmpty()) {
        ReportEmptyDataText(w);
        return;
    }
    // Cuts a four-character ending such as ".jpg". With no picture opened yet the size is 0, and
    // qMax turns the -4 into 0, so the proposed name is the bare ending.
    const GbkText base = currentPicturePath.left(qMax<qsizetype>(0, currentPicturePath.size() - 4));
    const ExportFormat& format = checkedFormat(w);
    w.通用对话框导出.filter = format.filter;
    w.通用对话框导出.fileName = base + format.ending;
    if (!w.通用对话框导出.run())
        return;
    const GbkText name = w.通用对话框导出.fileName;
    // With JPG checked, "a" becomes "a.JPG", "a.jpg" stays as typed, and "a.png" becomes
    // "a.png.JPG".
    const GbkText out = platform::equalsIgnoreCase(platform::rightText(name, 4), format.ending) ? name
                                                                                            : name + format.ending;
    ExportSymbol(w, out);
}

void ExportSymbol(MainWindow& w, const GbkText& out)
{
    const ExportFormat& format = checkedFormat(w);
    const bool pdf = format.imageType == 0;
    const GbkText renderFile =
        pdf ? GbkText() : exportRenderName(w.编辑框数据->gbkText(), QDateTime::currentDateTime(), format.ending);
    EngineRef<gridpp::IGridppReport> report = SetUpReport(w);
    EngineRef<gridpp::IGRExportOption> option;
    bool exported = false;
    if (report) {
        if (pdf) {
            option = EngineRef<gridpp::IGRExportOption>(report->PrepareExport(gridpp::gretPDF));
            if (option) {
                EngineRef<gridpp::IGRE2PDFOption> pdfOption(option->get_AsE2PDFOption());
                if (pdfOption)
                    pdfOption->put_FileName(out.constData());
            }
        } else {
            // Rendered at 350 dpi, where the preview uses 72.
            option = PrepareImageExport(*report, renderFile, format.imageType, 350);
        }
        if (option)
            exported = RunExport(*report, *option);
    }
    platform::deleteFile(TemplateFile);
    // A failed export leaves the chosen file as it was and says so.
    bool done = exported;
    if (!pdf) {
        const QByteArray cropped = DecodeAndCrop(renderFile);
        // For pictures this replaces the engine's own result: the render must decode, crop to some
        // bytes and be written. The emptiness test comes first, so a failed render never reaches
        // the write.
        done = !cropped.isEmpty() && platform::writeFile(out, cropped);
        platform::deleteFile(renderFile);
    }
    report.reset();
    option.reset();
    if (!done)
        reportExportFailure(out);
}

} // namespace tessaron
