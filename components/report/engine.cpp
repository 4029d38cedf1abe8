// The report engine: report objects over a template read from its text form,
// QR Code barcode items, and exports of the page as a picture or a PDF.
#include "gridpp.h"
#include "symbol.h"
#include "template.h"

#include "platform/components.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

#include <atomic>
#include <cstring>
#include <memory>

#if defined(_WIN32)
#define GRIDPP_ENTRY extern "C" __declspec(dllexport)
#else
#define GRIDPP_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace gridpp::detail {
namespace {

constexpr qint64 MaxTemplateBytes = 16 * 1024 * 1024;
constexpr int SelfRegClassError = int(0x80040201u);
constexpr int ClassNotAvailable = int(0x80040111u);
constexpr int InvalidPointer = int(0x80004003u);

template <class Interface>
class Counted : public Interface {
public:
    unsigned long AddRef() override { return ++refs_; }
    unsigned long Release() override
    {
        const unsigned long left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
protected:
    virtual ~Counted() = default;
private:
    std::atomic<unsigned long> refs_{1};
};

// What the program has set on a barcode item since the template was loaded.
struct BarcodeState {
    bool textGiven = false;
    QByteArray text;
    int level = 1;
    int version = 0;
    int mask = 0;
};

struct LoadedReport {
    ReportTemplate page;
    std::vector<BarcodeState> barcodes;  // one per item of the page
};

struct ExportState {
    int type = gretIMG;
    int imageType = greitJPEG;
    QByteArray fileName;
    int dpi = 96;
};

bool isQrBarcode(const ReportItem& item)
{
    return platform::equalsIgnoreCase(item.type, "Barcode") && platform::equalsIgnoreCase(item.barcodeType, "QRCode");
}

class Barcode final : public Counted<IGRBarcode> {
public:
    Barcode(std::shared_ptr<LoadedReport> report, size_t index) : report_(std::move(report)), index_(index) {}
    void put_Text(const char* gbkText) override
    {
        state().text = gbkText ? QByteArray(gbkText) : QByteArray();
        state().textGiven = true;
    }
    void put_QRCodeErrorLevel(int level) override { state().level = level; }
    void put_QRCodeVersion(int version) override { state().version = version; }
    void put_QRCodeMask(int mask) override { state().mask = mask; }
private:
    BarcodeState& state() { return report_->barcodes[index_]; }
    std::shared_ptr<LoadedReport> report_;
    size_t index_;
};

class Control final : public Counted<IGRControl> {
public:
    Control(std::shared_ptr<LoadedReport> report, size_t index) : report_(std::move(report)), index_(index) {}
    IGRBarcode* get_AsBarcode() override
    {
        if (!platform::equalsIgnoreCase(report_->page.items[index_].type, "Barcode"))
            return nullptr;
        return new Barcode(report_, index_);
    }
private:
    std::shared_ptr<LoadedReport> report_;
    size_t index_;
};

class ImageOption final : public Counted<IGRE2IMGOption> {
public:
    explicit ImageOption(std::shared_ptr<ExportState> state) : state_(std::move(state)) {}
    void put_ImageType(int imageType) override { state_->imageType = imageType; }
    void put_FileName(const char* fileName) override { state_->fileName = fileName ? fileName : ""; }
    void put_DPI(int dpi) override { state_->dpi = dpi; }
private:
    std::shared_ptr<ExportState> state_;
};

class PdfOption final : public Counted<IGRE2PDFOption> {
public:
    explicit PdfOption(std::shared_ptr<ExportState> state) : state_(std::move(state)) {}
    void put_FileName(const char* fileName) override { state_->fileName = fileName ? fileName : ""; }
private:
    std::shared_ptr<ExportState> state_;
};

class ExportOption final : public Counted<IGRExportOption> {
public:
    explicit ExportOption(std::shared_ptr<ExportState> state) : state_(std::move(state)) {}
    IGRE2IMGOption* get_AsE2IMGOption() override
    {
        return state_->type == gretIMG ? new ImageOption(state_) : nullptr;
    }
    IGRE2PDFOption* get_AsE2PDFOption() override
    {
        return state_->type == gretPDF ? new PdfOption(state_) : nullptr;
    }
    void put_AbortShowOptionDlg(bool) override {}
private:
    std::shared_ptr<ExportState> state_;
};

class Report final : public Counted<IGridppReport> {
public:
    bool LoadFromFile(const char* fileName) override
    {
        loaded_.reset();
        if (!fileName)
            return false;
        QFile file(platform::hostPath(fileName));
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTemplateBytes)
            return false;
        std::optional<ReportTemplate> page = readReportTemplate(file.readAll());
        if (!page)
            return false;
        auto loaded = std::make_shared<LoadedReport>();
        for (const ReportItem& item : page->items)
            loaded->barcodes.push_back(BarcodeState{false, {}, item.errorLevel, item.version, item.mask});
        loaded->page = std::move(*page);
        loaded_ = std::move(loaded);
        return true;
    }

    IGRControl* ControlByName(const char* name) override
    {
        if (!loaded_ || !name)
            return nullptr;
        const auto& items = loaded_->page.items;
        for (size_t i = 0; i < items.size(); ++i)
            if (platform::equalsIgnoreCase(items[i].name, name))
                return new Control(loaded_, i);
        return nullptr;
    }

    IGRExportOption* PrepareExport(int exportType) override
    {
        if (exportType != gretIMG && exportType != gretPDF)
            return nullptr;
        export_ = std::make_shared<ExportState>();
        export_->type = exportType;
        return new ExportOption(export_);
    }

    bool Export(bool) override
    {
        if (!loaded_ || !export_ || export_->fileName.isEmpty())
            return false;
        std::vector<PlacedSymbol> symbols;
        if (!placeSymbols(symbols))
            return false;
        // Written aside: the file is replaced only by a complete export.
        QSaveFile out(platform::hostPath(export_->fileName));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        const bool written = export_->type == gretPDF ? writePagePdf(&out, loaded_->page, symbols)
                                                      : writePicture(&out, symbols);
        return written && out.commit();
    }

    void UnprepareExport() override { export_.reset(); }

private:
    // The symbols of the barcode items that were given a text.
    bool placeSymbols(std::vector<PlacedSymbol>& symbols) const
    {
        const ReportTemplate& page = loaded_->page;
        for (size_t i = 0; i < page.items.size(); ++i) {
            const ReportItem& item = page.items[i];
            const BarcodeState& state = loaded_->barcodes[i];
            if (!isQrBarcode(item) || !state.textGiven)
                continue;
            std::optional<qrcodegen::QrCode> symbol =
                encodeQrSymbol(state.text, state.level, state.version, state.mask);
            if (!symbol)
                return false;
            const QRectF box(page.leftMargin + item.left, page.topMargin + item.top, item.width, item.height);
            symbols.push_back(PlacedSymbol{box, std::move(*symbol)});
        }
        return true;
    }

    bool writePicture(QIODevice* out, const std::vector<PlacedSymbol>& symbols) const
    {
        const char* format = export_->imageType == greitJPEG   ? "jpeg"
                             : export_->imageType == greitTIFF ? "tiff"
                                                               : nullptr;
        if (!format)
            return false;
        const QImage picture = drawPagePicture(loaded_->page, symbols, export_->dpi);
        if (picture.isNull())
            return false;
        QImageWriter writer(out, format);
        if (export_->imageType == greitJPEG)
            writer.setQuality(100);  // module edges stay sharp for a decoder
        else
            writer.setCompression(1);  // LZW
        return writer.write(picture);
    }

    std::shared_ptr<LoadedReport> loaded_;
    std::shared_ptr<ExportState> export_;
};

} // namespace
} // namespace gridpp::detail

GRIDPP_ENTRY int DllRegisterServer()
{
    const QString library = platform::libraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (library.isEmpty()
        || !platform::registerComponentClass(QString::fromLatin1(gridpp::ReportProgId), library))
        return gridpp::detail::SelfRegClassError;
    return 0;
}

GRIDPP_ENTRY int DllGetClassObject(const char* progId, void** out)
{
    if (!out)
        return gridpp::detail::InvalidPointer;
    *out = nullptr;
    if (!progId || std::strcmp(progId, gridpp::ReportProgId) != 0)
        return gridpp::detail::ClassNotAvailable;
    gridpp::IGridppReport* report = new gridpp::detail::Report();
    *out = report;
    return 0;
}
