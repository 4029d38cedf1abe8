// The screen road on a real X server: a symbol shown in another window,
// covered by the main window, is found by a whole-screen import.
#include "app/handlers.h"
#include "app/startup/globals.h"
#include "app/ui/mainwindow.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

using namespace tessaron;

class IntakeScreenTest : public QObject {
    Q_OBJECT
private slots:
    void importFromScreen()
    {
        testsupport::TestPrefix prefix;
        testsupport::MessageRecorder messages;
        prefix.installDecoderLibrary();
        prefix.installReportEngine();
        currentPicturePath = "unchanged";

        const QByteArray data = "shown in another window";
        QLabel other;
        other.setWindowFlag(Qt::FramelessWindowHint);
        other.setPixmap(QPixmap::fromImage(testsupport::symbolImage(data, 1, 0, 6)));
        other.move(40, 40);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        // The main window lies over the symbol: only hiding it lets the capture see it.
        MainWindow w;
        for (int i = 0; i <= 40; ++i)
            w.组合框版本->addItem(QString::number(i));
        w.组合框版本->setCurrentIndex(0);
        w.setGeometry(0, 0, 530, 390);
        w.show();
        w.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.frameGeometry().contains(other.frameGeometry()));

        w.从屏幕上导入->trigger();

        QCOMPARE(messages.calls.size(), size_t(0));
        QCOMPARE(w.编辑框数据->gbkText(), data);
        QVERIFY(w.isVisible());
        const QString capture = platform::toUnicode(currentPicturePath);
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^C:\\Program Files\\Vembrix\\Tessaron3\.0\\\d+\.jpg$)"))
                     .match(capture).hasMatch(),
                 qPrintable(capture));
        QVERIFY(!QFile::exists(platform::hostPath(currentPicturePath)));
        QCOMPARE(prefix.installFolderEntries(), (QStringList{QStringLiteral("gregn6.dll"), QStringLiteral("quelt.dll")}));
        currentPicturePath.clear();
        imageProcessorSlot.reset();
    }
};

QTEST_MAIN(IntakeScreenTest)
#include "tst_intake_screen.moc"
