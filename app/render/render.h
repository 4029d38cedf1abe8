#pragma once
// Symbol rendering through the report engine: the template, the report
// set-up and the image export that the preview and the export share.
#include "app/startup/globals.h"
#include "components/report/include/gridpp.h"

#include <utility>

namespace tessaron {

class MainWindow;

// The report template, written as TemplateFile before every render.
QByteArray SymbolTemplate();
inline const GbkText TemplateFile = InstallFolder + "\\Ruvel.grf";

// Holds one reference to an engine object and releases it.
template <class T>
class EngineRef {
public:
    EngineRef() = default;
    explicit EngineRef(T* object) : p_(object) {}
    EngineRef(EngineRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    EngineRef& operator=(EngineRef&& o) noexcept
    {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    EngineRef(const EngineRef&) = delete;
    EngineRef& operator=(const EngineRef&) = delete;
    ~EngineRef() { reset(); }
    void reset()
    {
        if (p_)
            std::exchange(p_, nullptr)->Release();
    }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
private:
    T* p_ = nullptr;
};

// Writes the template, loads it into a new report object and gives the barcode
// item the window's data text, level, version and mask. The report is empty
// when the engine cannot be made.
EngineRef<gridpp::IGridppReport> SetUpReport(MainWindow& w);

// Prepares a picture export of type imageType at dpi into file.
EngineRef<gridpp::IGRExportOption> PrepareImageExport(gridpp::IGridppReport& report, const GbkText& file,
                                                      int imageType, int dpi);

// Runs the prepared export and ends it; true when the engine wrote the file.
bool RunExport(gridpp::IGridppReport& report, gridpp::IGRExportOption& option);

// The empty data text: empties the preview and says so.
void ReportEmptyDataText(MainWindow& w);

} // namespace tessaron
