// The report engine's template reader, as the program drives the engine: any
// bytes as the template file, a text for the barcode item "vembrix", and an
// export of the page as a 72-dpi picture and as a PDF.
#include "fuzzsupport.h"

#include "components/report/include/gridpp.h"

#include <QTemporaryDir>

extern "C" int DllGetClassObject(const char* progId, void** out);

namespace {

// Where the exports are written; removed when the run ends.
QTemporaryDir* scratch = nullptr;

template <class T>
struct Ref {
    T* p;
    ~Ref() { if (p) p->Release(); }
};

void exportPage(gridpp::IGridppReport& report, int type, const QByteArray& file)
{
    Ref<gridpp::IGRExportOption> option{report.PrepareExport(type)};
    fuzz::expect(option.p != nullptr, "an export option for a known type");
    if (type == gridpp::gretIMG) {
        Ref<gridpp::IGRE2IMGOption> image{option.p->get_AsE2IMGOption()};
        fuzz::expect(image.p != nullptr, "picture options for a picture export");
        image.p->put_ImageType(gridpp::greitJPEG);
        image.p->put_FileName(file.constData());
        image.p->put_DPI(72);
    } else {
        Ref<gridpp::IGRE2PDFOption> pdf{option.p->get_AsE2PDFOption()};
        fuzz::expect(pdf.p != nullptr, "PDF options for a PDF export");
        pdf.p->put_FileName(file.constData());
    }
    option.p->put_AbortShowOptionDlg(true);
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
    Ref<gridpp::IGridppReport> report{static_cast<gridpp::IGridppReport*>(object)};
    if (!report.p->LoadFromFile(input.path().constData()))
        return 0;
    {
        Ref<gridpp::IGRControl> control{report.p->ControlByName("vembrix")};
        if (control.p) {
            Ref<gridpp::IGRBarcode> barcode{control.p->get_AsBarcode()};
            if (barcode.p)
                barcode.p->put_Text("VEMBRIX");
        }
    }
    exportPage(*report.p, gridpp::gretIMG, scratch->filePath(QStringLiteral("page.jpg")).toLocal8Bit());
    exportPage(*report.p, gridpp::gretPDF, scratch->filePath(QStringLiteral("page.pdf")).toLocal8Bit());
    return 0;
}
