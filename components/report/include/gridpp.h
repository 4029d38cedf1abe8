#pragma once
// The report engine's object model, as a program reaches it through the
// component registry (platform/components.h):
//
//   auto* report = static_cast<gridpp::IGridppReport*>(platform::createComponent(gridpp::ReportProgId));
//
// Every object is reference counted. An object handed out by a method or a
// property carries one reference for the caller, who releases it; views keep
// what they need alive, so they may be released in any order.
//
// Texts are zero-terminated GBK bytes (code page 936). File names are program
// paths ("C:\..." maps into the prefix, other paths are host paths).
//
// Lengths in a report template are inches: the template names no unit.
namespace gridpp {

// The class of the report object, as the library registers it.
inline constexpr char ReportProgId[] = "gregn6.GridppReport";

// PrepareExport's export type.
enum GRExportType { gretPDF = 5, gretIMG = 7 };
// IGRE2IMGOption::put_ImageType.
enum GRExportImageType { greitJPEG = 3, greitTIFF = 5 };

class IRefCounted {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;  // the count left; the object is gone at 0
protected:
    ~IRefCounted() = default;
};

// The barcode view of a report item. The symbol is a QR Code of the text's
// bytes as given; an item draws only a text given to it here (the template's
// own text is the designer's sample).
class IGRBarcode : public IRefCounted {
public:
    virtual void put_Text(const char* gbkText) = 0;
    virtual void put_QRCodeErrorLevel(int level) = 0;  // 1 L, 2 M, 3 Q, 4 H
    virtual void put_QRCodeVersion(int version) = 0;   // 0 the smallest that holds the data, or 1..40
    virtual void put_QRCodeMask(int mask) = 0;         // 0 the engine's choice, 1..8 mask pattern 0..7
protected:
    ~IGRBarcode() = default;
};

// An item of the report.
class IGRControl : public IRefCounted {
public:
    virtual IGRBarcode* get_AsBarcode() = 0;  // nullptr when the item is no barcode
protected:
    ~IGRControl() = default;
};

class IGRE2IMGOption : public IRefCounted {
public:
    virtual void put_ImageType(int imageType) = 0;  // GRExportImageType
    virtual void put_FileName(const char* fileName) = 0;
    virtual void put_DPI(int dpi) = 0;
protected:
    ~IGRE2IMGOption() = default;
};

class IGRE2PDFOption : public IRefCounted {
public:
    virtual void put_FileName(const char* fileName) = 0;
protected:
    ~IGRE2PDFOption() = default;
};

// The options of a prepared export.
class IGRExportOption : public IRefCounted {
public:
    virtual IGRE2IMGOption* get_AsE2IMGOption() = 0;  // nullptr unless a picture export
    virtual IGRE2PDFOption* get_AsE2PDFOption() = 0;  // nullptr unless a PDF export
    virtual void put_AbortShowOptionDlg(bool abort) = 0;  // the engine shows no option dialog
protected:
    ~IGRExportOption() = default;
};

class IGridppReport : public IRefCounted {
public:
    // Reads a report template in its text form; false leaves the report empty.
    virtual bool LoadFromFile(const char* fileName) = 0;
    // The first item of that name (ASCII letters compared without case), or nullptr.
    virtual IGRControl* ControlByName(const char* name) = 0;
    // Starts an export of the given GRExportType; nullptr for another type.
    virtual IGRExportOption* PrepareExport(int exportType) = 0;
    // Writes the whole page to the prepared export's file. The file is replaced
    // only when everything was drawn: false (an empty report, no export
    // prepared, a symbol that does not fit its version, an unwritable file)
    // leaves whatever was there. The engine never opens the file afterwards.
    virtual bool Export(bool doneOpen) = 0;
    virtual void UnprepareExport() = 0;
protected:
    ~IGridppReport() = default;
};

} // namespace gridpp
