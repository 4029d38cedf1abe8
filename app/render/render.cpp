/*
 * Turns the window's data text and options into a symbol picture. SetUpReport gives a loaded
 * report, PrepareImageExport aims it at a file and RunExport writes that file, in this order; the
 * export code builds on the same steps. GenerateSymbol runs them for the preview and reads the
 * result back through DecodeAndCrop, so only a symbol that decodes is shown. The template and
 * render files last for one run.
 */
#include "render.h"

#include "app/common.h"
#include "app/handlers.h"
#include "app/ui/mainwindow.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/misc.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFile>

namespace tessaron {
namespace {

using gridpp::IGRBarcode;
using gridpp::IGRControl;
using gridpp::IGridppReport;

// Looks the barcode item up afresh and writes one property on its barcode view.
template <typename Write>
void writeBarcode(IGridppReport& report, Write write)
{
    EngineRef<IGRControl> control(report.ControlByName("vembrix"));
    // A template without this item is passed over silently, and the render goes on without the
    // value.
    if (!control)
        return;
    EngineRef<IGRBarcode> barcode(control->get_AsBarcode());
    control.reset();
    if (barcode)
        write(*barcode);
}

} // namespace

QByteArray SymbolTemplate()
{
    QFile f(QStringLiteral(":/Ruvel.grf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

EngineRef<IGridppReport> SetUpReport(MainWindow& w)
{
    // Must be on disk before LoadFromFile below. It stays there on return, even when no report
    // could be made, and the callers delete it.
    platform::writeFile(TemplateFile, SymbolTemplate());
    EngineRef<IGridppReport> report(
        static_cast<IGridppReport*>(platform::createComponent(QString::fromLatin1(gridpp::ReportProgId))));
    if (!report)
        return report;
    report->LoadFromFile(TemplateFile.constData());
    // Kept in a local so that the pointer given to put_Text stays valid during the call.
    const GbkText text = w.编辑框数据->gbkText();
    writeBarcode(*report, [&](IGRBarcode& b) { b.put_Text(text.constData()); });
    // The list counts from 0 and the engine from 1, so index 2 is sent as 3.
    const int level = w.组合框纠错等级->currentIndex() + 1;  // 1 L .. 4 H
    writeBarcode(*report, [&](IGRBarcode& b) { b.put_QRCodeErrorLevel(level); });
    writeBarcode(*report, [&](IGRBarcode& b) { b.put_QRCodeVersion(w.组合框版本->currentIndex()); });
    writeBarcode(*report, [&](IGRBarcode& b) { b.put_QRCodeMask(w.组合框掩模->currentIndex()); });
    return report;
}

EngineRef<gridpp::IGRExportOption> PrepareImageExport(IGridppReport& report, const GbkText& file, int imageType,
                                                      int dpi)
{
    EngineRef<gridpp::IGRExportOption> option(report.PrepareExport(gridpp::gretIMG));
    if (!option)
        return option;
    // Fetches the picture view of the option anew for each write and releases it afterwards;
    // without such a view the write is skipped.
    auto writeImageOption = [&](auto write) {
        EngineRef<gridpp::IGRE2IMGOption> image(option->get_AsE2IMGOption());
        if (image)
            write(*image);
    };
    writeImageOption([&](gridpp::IGRE2IMGOption& o) { o.put_ImageType(imageType); });
    writeImageOption([&](gridpp::IGRE2IMGOption& o) { o.put_FileName(file.constData()); });
    writeImageOption([&](gridpp::IGRE2IMGOption& o) { o.put_DPI(dpi); });
    return option;
}

bool RunExport(IGridppReport& report, gridpp::IGRExportOption& option)
{
    option.put_AbortShowOptionDlg(false);
    const bool written = report.Export(false);
    // Runs after a failed export too, which is why the result is saved first.
    report.UnprepareExport();
    return written;
}

void ReportEmptyDataText(MainWindow& w)
{
    w.图片框后->setPicture({});
    platform::showTip(platform::fromUnicode(QStringLiteral("数据文本不能为空")), platform::MessageOk);
}

void GenerateSymbol(MainWindow& w)
{
    const GbkText data = w.编辑框数据->gbkText();
    if (data.isEmpty()) {
        ReportEmptyDataText(w);
        return;
    }
    const GbkText renderFile = workingFileName(data, platform::tickCount());
    EngineRef<IGridppReport> report = SetUpReport(w);
    EngineRef<gridpp::IGRExportOption> option;
    if (report) {
        option = PrepareImageExport(*report, renderFile, gridpp::greitJPEG, 72);
        if (option)
            RunExport(*report, *option);
    }
    // The export's result is not needed: if nothing usable was rendered, this comes back empty and
    // clears the old preview.
    w.图片框后->setPicture(DecodeAndCrop(renderFile));
    platform::deleteFile(renderFile);
    platform::deleteFile(TemplateFile);
    report.reset();
    option.reset();
}

// Decoding supplies the symbol's corners, but the pixels come from a separate load into the shared
// image object, which loses the picture it held.
QByteArray DecodeAndCrop(const GbkText& path)
{
    FirstSymbol symbol;
    if (decodeFirstSymbol(path, symbol) != DecodeSuccess)
        return {};
    const int format = renderFormatCode(path);
    platform::ImageObject& image = imageProcessor();
    // A render that decodes but does not load would otherwise crop the previous picture.
    if (!image.load(path, format))
        return {};
    return cropToSymbol(image, symbol, format);
}

} // namespace tessaron
