#pragma once
// Window geometry as the program counts it. The outer size is the frame
// geometry, title bar and borders included; the client area is the part under
// the menu bar (a main window's central widget), where control places count
// from. A window with a fixed border (equal minimum and maximum size) keeps it
// when the program sets its size.
#include <QRgb>
#include <Qt>

class QImage;
class QWidget;

namespace platform {

// The frame of a window with a fixed border: no maximise button.
constexpr Qt::WindowFlags FixedBorderFrame = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                             | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

int outerWidth(const QWidget* window);
int outerHeight(const QWidget* window);
void setOuterWidth(QWidget* window, int width);
void setOuterHeight(QWidget* window, int height);
int clientWidth(const QWidget* window);
int clientHeight(const QWidget* window);

// A fixed-border window's outer size as laid out: set now, and again once the
// window system has framed the window on its first showing (before that its
// frame is not known).
void setLaidOutOuterSize(QWidget* window, int width, int height);

// Shows a window and waits, taking no user input, until the window system has
// put it on screen with its frame (bounded, for a window system that never
// says so), so that the outer size holds the real frame.
void showSettled(QWidget* window);

// Gives a window an outline picture: the window keeps the pixels of the
// picture that are not the transparent colour. False for a null picture.
bool setWindowOutline(QWidget* window, const QImage& outline, QRgb transparent);

} // namespace platform
