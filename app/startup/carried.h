#pragma once
// The two outside components the program carries inside itself, as this build
// made them.
#include <QByteArray>

namespace tessaron {

QByteArray carriedReportEngine();    // written as "gregn6.dll"
QByteArray carriedDecoderLibrary();  // written as "quelt.dll"

} // namespace tessaron
