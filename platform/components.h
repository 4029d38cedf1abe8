#pragma once
// A small component registry in the prefix, in place of the system's class
// registration: a library records the classes it serves, and objects of a
// registered class are made by loading that library and asking its factory.
//
// A component library exports, with C linkage:
//   int DllRegisterServer();                              // 0 on success
//   int DllGetClassObject(const char* progId, void** out); // 0 on success
#include <QString>

namespace platform {

// Records that the class progId is served by the library at hostLibrary.
bool registerComponentClass(const QString& progId, const QString& hostLibrary);
bool unregisterComponentClass(const QString& progId);
QString registeredLibrary(const QString& progId);  // empty when not registered

// Makes an object of a registered class; nullptr when the class is not
// registered, its library does not load or it does not make the object.
void* createComponent(const QString& progId);

// The host path of the library that holds the given address (for DllRegisterServer).
QString libraryPathOf(const void* address);

} // namespace platform
