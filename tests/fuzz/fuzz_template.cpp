// The report engine's template reader, as the program drives the engine: any
// bytes as the template file, a text for the barcode item "vembrix", and an
// export of the page as a 72-dpi picture and as a PDF.
#include "fuzzsupport.h"

#include "app/render/render.h"
#include "components/report/include/gridpp.h"

#include <QTemporaryDir>

extern "C" int DllGetClassObject(const char* progId, void** out);

namespace {

// Where the exports are written; removed when the run ends.
QTemporaryDir* scratch = nullptr;

using tessaron::EngineRef;

void exportPage(gridpp::IGridppReport& report, int type, const QByteArray& file)
{
    EngineRef<gridpp::IGRExportOption> option{report.PrepareExport(type)};
    fuzz::expect(bool(option), "an export option for a known type");
    if (type == gridpp::gretIMG) {
        EngineRef<gridpp::IGRE2IMGOption> image{option->get_AsE2IMGOption()};
        fuzz::expect(bool(image), "picture options for a picture export");
        image->put_ImageType(gridpp::greitJPEG);
        image->put_FileName(file.constData());
        image->put_DPI(72);
    } else {
        EngineRef<gridpp::IGRE2PDFOption> pdf{option->get_AsE2PDFOption()};
        fuzz::expect(bool(pdf), "PDF options for a PDF export");
        pdf->put_FileName(file.constData());
    }
    option->put_AbortShowOptionDlg(true);
    report.Export(false);
    report.UnprepareExport();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    static QTemporaryDir dir;
    scratch = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.hold(data, size))
        return 0;
    void* object = nullptr;
    fuzz::expect(DllGetClassObject(gridpp::ReportProgId, &object) == 0, "a report object");
    EngineRef<gridpp::IGridppReport> report{static_cast<gridpp::IGridppReport*>(object)};
    if (!report->LoadFromFile(input.path().constData()))
        return 0;
    {
        EngineRef<gridpp::IGRControl> control{report->ControlByName("vembrix")};
        if (control) {
            EngineRef<gridpp::IGRBarcode> barcode{control->get_AsBarcode()};
            if (barcode)
                barcode->put_Text("VEMBRIX");
        }
    }
    exportPage(*report, gridpp::gretIMG, scratch->filePath(QStringLiteral("page.jpg")).toLocal8Bit());
    exportPage(*report, gridpp::gretPDF, scratch->filePath(QStringLiteral("page.pdf")).toLocal8Bit());
    return 0;
}
