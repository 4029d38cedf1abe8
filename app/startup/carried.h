#pragma once
// The two outside components the program carries inside itself, as this build
// made them (empty when the build made no such library).
#include <QByteArray>

namespace tessaron {

QByteArray carriedReportEngine();    // written as "gregn6.dll"
QByteArray carriedDecoderLibrary();  // written as "quelt.dll"

} // namespace tessaron
