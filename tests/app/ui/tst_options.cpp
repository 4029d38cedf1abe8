// The option handlers: lists, leaving the data box, Ctrl+Enter and the mask spin.
#include "appsupport.h"
#include "reportsupport.h"

#include "app/handlers.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <qrcodegen.hpp>

using namespace reporttest;

namespace {

const QByteArray Marker = "not a render";

// Reports the focus-out events of the object it filters.
class FocusWatch : public QObject {
public:
    explicit FocusWatch(std::function<void(const QFocusEvent&)> seen) : seen_(std::move(seen)) {}
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            seen_(*static_cast<QFocusEvent*>(e));
        return false;
    }
private:
    std::function<void(const QFocusEvent&)> seen_;
};

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app_;

    tessaron::MainWindow& w() { return app_->window(); }

    QComboBox* list(const QString& name) { return w().findChild<QComboBox*>(name); }
    QToolButton* spinButton(const char* name) { return w().调节器1->findChild<QToolButton*>(QLatin1String(name)); }

    bool rendered() { return w().图片框后->picture() != Marker && w().图片框后->hasPicture(); }

    // What the preview shows, read back.
    std::optional<FormatInfo> previewFormat(int n)
    {
        const QImage symbol = QImage::fromData(w().图片框后->picture());
        return symbol.isNull() ? std::nullopt : readFormatInfo(readModuleGrid(symbol, symbol.rect(), n));
    }

    void focusDataBox()
    {
        w().编辑框数据->setFocus();
        QTRY_VERIFY(w().编辑框数据->hasFocus());
    }

private slots:
    void initTestCase()
    {
        app_ = std::make_unique<AppFixture>();
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }
    void init()
    {
        app_->messages.clear();
        app_->setOptions("OPTIONS", 1, 2, 0);
        w().图片框后->setPicture(Marker);
    }
    void cleanup() { QCOMPARE(app_->leftovers(), QStringList()); }

    void listsRenderOnlyWithData_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<bool>("data");
        for (const char* name : {"组合框纠错等级", "组合框版本", "组合框掩模"}) {
            QTest::addRow("%s, no data", name) << QString::fromUtf8(name) << false;
            QTest::addRow("%s, data", name) << QString::fromUtf8(name) << true;
        }
    }
    void listsRenderOnlyWithData()
    {
        QFETCH(QString, listName);
        QFETCH(bool, data);
        if (!data)
            w().编辑框数据->setGbkText("");
        QComboBox* combo = list(listName);
        const int before = combo->currentIndex();
        QSignalSpy chosen(combo, &QComboBox::activated);
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        w().图片框后->setPicture(Marker);  // whatever leaving another control did
        QTest::keyClick(combo, Qt::Key_Down);  // the user's choice of the next item
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(combo->currentIndex(), before + 1);
        QVERIFY(app_->messages.calls.empty());
        QCOMPARE(rendered(), data);
        if (data) {
            // The render used the new choice: level M -> Q, version 2 -> 3, mask 0 -> pattern 0.
            const int version = w().组合框版本->currentIndex();
            const std::optional<FormatInfo> f = previewFormat(17 + 4 * version);
            QVERIFY(f);
            QCOMPARE(f->level, w().组合框纠错等级->currentIndex());
            if (listName == QLatin1String("组合框掩模"))
                QCOMPARE(f->mask, 0);
        }
    }

    void leavingTheDataBoxRendersOnlyWithData_data()
    {
        QTest::addColumn<bool>("data");
        QTest::newRow("no data") << false;
        QTest::newRow("data") << true;
    }
    void leavingTheDataBoxRendersOnlyWithData()
    {
        QFETCH(bool, data);
        if (!data)
            w().编辑框数据->setGbkText("");
        focusDataBox();
        QSignalSpy left(w().编辑框数据, &tessaron::DataEdit::lostFocus);
        w().按钮生成->setFocus();
        QCOMPARE(left.count(), 1);
        QVERIFY(app_->messages.calls.empty());
        QCOMPARE(rendered(), data);
    }

    // A menu opening over the window leaves the data box its focus: no render.
    void openingAMenuDoesNotRender()
    {
        focusDataBox();
        QSignalSpy left(w().编辑框数据, &tessaron::DataEdit::lostFocus);
        bool popupFocusOut = false;
        FocusWatch watch([&](const QFocusEvent& e) { popupFocusOut |= e.reason() == Qt::PopupFocusReason; });
        w().编辑框数据->installEventFilter(&watch);
        w().文件->popup(w().mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(w().文件->isVisible());
        w().文件->close();
        QTRY_VERIFY(w().编辑框数据->hasFocus());
        w().编辑框数据->removeEventFilter(&watch);
        QVERIFY(popupFocusOut);  // the box was told, as Qt does for popups
        QCOMPARE(left.count(), 0);
        QVERIFY(!rendered());
        QVERIFY(app_->messages.calls.empty());
    }

    void ctrlEnterRendersAndIsSwallowed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no data") << QByteArray();
        QTest::newRow("data") << QByteArray("OPTIONS");
    }
    void ctrlEnterRendersAndIsSwallowed()
    {
        QFETCH(QByteArray, text);
        w().编辑框数据->setGbkText(text);
        focusDataBox();
        w().编辑框数据->moveCursor(QTextCursor::End);
        QTest::keyClick(w().编辑框数据, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w().编辑框数据->gbkText(), text);
        if (text.isEmpty()) {
            QCOMPARE(app_->messages.calls.size(), size_t(1));
            QCOMPARE(app_->messages.calls[0].text, QStringLiteral("数据文本不能为空"));
            QVERIFY(!w().图片框后->hasPicture());
        } else {
            QVERIFY(app_->messages.calls.empty());
            QVERIFY(rendered());
        }
    }

    void otherEnterKeysReachTheBox_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Shift+Enter") << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Alt+Enter") << int(Qt::AltModifier);
    }
    void otherEnterKeysReachTheBox()
    {
        QFETCH(int, modifiers);
        auto handler = w().编辑框数据->onKeyDown;
        // Sees what the box's own handling makes of the key, after the handler let it through.
        bool passed = false;
        w().编辑框数据->onKeyDown = [&](int key, int mods) {
            passed = handler(key, mods);
            return passed;
        };
        focusDataBox();
        w().编辑框数据->moveCursor(QTextCursor::End);
        QTest::keyClick(w().编辑框数据, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        w().编辑框数据->onKeyDown = handler;
        QVERIFY(passed);
        QVERIFY(!rendered());
        QVERIFY(app_->messages.calls.empty());
        if (modifiers == Qt::NoModifier)
            QCOMPARE(w().编辑框数据->gbkText(), QByteArray("OPTIONS\r\n"));
    }

    void spinStepsTheMask_data()
    {
        QTest::addColumn<bool>("data");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("to");
        for (bool data : {false, true}) {
            const char* d = data ? "data" : "no data";
            QTest::addRow("%s: up from 3", d) << data << 3 << 1 << 4;
            QTest::addRow("%s: down from 3", d) << data << 3 << -1 << 2;
            QTest::addRow("%s: up at 8 stays", d) << data << 8 << 1 << 8;
            QTest::addRow("%s: down at 0 stays", d) << data << 0 << -1 << 0;
        }
    }
    void spinStepsTheMask()
    {
        QFETCH(bool, data);
        QFETCH(int, from);
        QFETCH(int, direction);
        QFETCH(int, to);
        if (!data)
            w().编辑框数据->setGbkText("");
        w().组合框掩模->setCurrentIndex(from);
        QTest::mouseClick(spinButton(direction == 1 ? "up" : "down"), Qt::LeftButton);
        QCOMPARE(w().组合框掩模->currentIndex(), to);
        QVERIFY(app_->messages.calls.empty());
        QCOMPARE(rendered(), data);
        if (data) {
            const std::optional<FormatInfo> f = previewFormat(25);
            QVERIFY(f);
            QCOMPARE(f->mask, to ? to - 1 : testsupport::encodeSymbol("OPTIONS", 1, 2).getMask());
        }
    }

    void leavingTheDataBoxForExportRendersFirst()
    {
        focusDataBox();
        QSignalSpy left(w().编辑框数据, &tessaron::DataEdit::lostFocus);
        int dialogs = 0;
        bool renderedBeforeDialog = false;
        platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<QString> {
            ++dialogs;
            renderedBeforeDialog = rendered();
            return std::nullopt;
        });
        QTest::mouseClick(w().按钮导出, Qt::LeftButton);
        platform::setFileDialogHook({});
        QCOMPARE(left.count(), 1);
        QCOMPARE(dialogs, 1);
        QVERIFY(renderedBeforeDialog);
    }
};

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
