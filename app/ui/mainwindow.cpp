// Placeholder until the window is laid out.
#include "mainwindow.h"

namespace tessaron {
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setCentralWidget(new QWidget(this));
}
MainWindow::~MainWindow() = default;
} // namespace tessaron
