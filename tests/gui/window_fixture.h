// SPDX-License-Identifier: GPL-3.0-or-later
// What the suites that drive the main window share: a temporary folder that stands for the
// program's own, the window's start and end with the editor reset around it, and real clicks,
// keys and mouse events on the window and its scheme view.
//
// A suite derives from TWindowFixture (after QObject) and either opens a window in each test
// function (StartTest in init, StartWindow in the test, EndTest in cleanup) or keeps one large
// window for the whole suite (OpenSuiteWindow, ResetSuiteWindow in init, CloseSuiteWindow).
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/files/scheme_file.h"
#include "core/model/editor_state.h"
#include "core/model/scheme.h"
#include "gui/error_message.h"
#include "gui/forms/gate_form.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "support/log_files.h"
#include "test_support/editor_reset.h"
#include "test_support/modal_driver.h"
#include "test_support/test_window.h"

namespace kelvo::test {

// The whole text of a file, empty where it cannot be read.
inline QString ReadFile(const QString& FilePath) {
    QFile File(FilePath);
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

// The scheme as the file writer puts it.
inline std::string SchemeText() {
    std::ostringstream S;
    WriteScheme(S);
    return S.str();
}

// A fresh folder for each test, the program's executable path inside it: the settings file and
// the logs the program looks for beside itself are the test's own.
class TTestFolder {
  public:
    QTemporaryDir* Dir = nullptr;

    void OpenFolder() {
        ResetLogFiles();
        Dir = new QTemporaryDir;
        QVERIFY(Dir->isValid());
        SetExecutablePath(Path("kelvo").toStdString());
    }
    void CloseFolder() {
        ResetLogFiles();
        delete Dir;
        Dir = nullptr;
    }

    QString Path(const QString& Name) const { return Dir->filePath(Name); }
    void WriteText(const QString& Name, const std::string& Text) const {
        std::ofstream(Path(Name).toStdString(), std::ios::binary) << Text;
    }
    QString ReadText(const QString& Name) const { return ReadFile(Path(Name)); }
};

class TWindowFixture : public TTestFolder {
  public:
    TTestWindow* F = nullptr;
    // Presses and releases go to the view as plain events instead of through QTest, which marks
    // them spontaneous, stamps their time and remembers the buttons held.
    bool PlainMouseEvents = false;

    // ---- a window for each test function ---------------------------------------------------

    void StartTest() {
        OpenFolder();
        ResetEditor();
    }
    // As StartTest, with the recent files and the recovery files in the test's folder too and
    // mouse presses sent as plain events.
    void StartIsolatedTest() {
        StartTest();
        qputenv("XDG_STATE_HOME", Path("state").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        PlainMouseEvents = true;
    }
    void EndTest() {
        CloseWindow();
        ResetEditor();
        CloseFolder();
    }
    // Shown and activated as at the program's start.
    void ShowWindow() {
        F = new TTestWindow;
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F));
        F->FormActivate();
    }
    // Shown, activated and checked to have finished its start.
    void StartWindow() {
        ShowWindow();
        QVERIFY(F->ProgramStarted);
    }
    void CloseWindow() {
        delete F;
        F = nullptr;
    }

    // ---- one window for the whole suite ----------------------------------------------------

    // Large enough for the test layouts; FormActivate is not called, so nothing is autoloaded.
    void OpenSuiteWindow() {
        OpenFolder();
        F = new TTestWindow;
        F->resize(1100, 800);
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F));
        QVERIFY(F->findChild<TSchemeView*>("SchemePanel"));
    }
    // Between test functions: the editor reset, the view scrolled home, no press in progress.
    void ResetSuiteWindow() {
        ResetEditor();
        F->HScrollBar->setValue(0);
        F->VScrollBar->setValue(0);
        SchemeDX = SchemeDY = 0;
        F->MousePressed = false;
    }
    // Closed without the question about unsaved changes.
    void CloseSuiteWindow() {
        SchemeChanged = false;
        CloseWindow();
        CloseFolder();
    }

    // ---- the scheme ------------------------------------------------------------------------

    TSchemeView* View() const { return F->SchemePanel; }
    TCanvas& Canvas() const { return F->ViewCanvas(); }
    static TItem& At(int32_t I) { return *Scheme[static_cast<size_t>(I)]; }
    static int32_t Add(std::unique_ptr<TItem> Item, double X, double Y) {
        Item->TheX = X;
        Item->TheY = Y;
        return AddItem(std::move(Item));
    }
    // Scheme coordinates X, Y as a point of the view at its scale and scroll.
    static QPoint ViewPoint(double X, double Y) {
        return {static_cast<int>(std::lround(X * Scale - SchemeDX)),
                static_cast<int>(std::lround(Y * Scale - SchemeDY))};
    }
    // The centre of element I's body on the view.
    QPoint BodyCentre(int32_t I) const {
        TItem& E = At(I);
        return {E.CountRealX() + E.CountRealWidth(Canvas()) / 2,
                E.CountRealY() + E.CountRealHeight(Canvas()) / 2};
    }
    // The middle of input N's pin, and of output N's pin, of element I on the view.
    QPoint InputPin(int32_t I, int32_t N) const {
        TItem& E = At(I);
        return ViewPoint(E.InputX(Canvas(), N) + PinLength / 2.0, E.InputY(Canvas(), N));
    }
    QPoint OutputPin(int32_t I, int32_t N) const {
        TItem& E = At(I);
        return ViewPoint(E.OutputX(Canvas(), N) - PinLength / 2.0, E.OutputY(Canvas(), N));
    }

    // ---- buttons and keys ------------------------------------------------------------------

    QPushButton* Button(const char* Name) const {
        auto* B = F->findChild<QPushButton*>(Name);
        if (!B) qWarning("no button %s", Name);
        return B;
    }
    // The palette button's element placed by a click at P, the way a user does; answers its
    // index, -1 when there is no such button.
    int32_t Place(const char* ButtonName, QPoint P) const {
        QPushButton* B = Button(ButtonName);
        if (!B) return -1;
        QTest::mouseClick(B, Qt::LeftButton);
        Move(P);
        Click(P);
        return static_cast<int32_t>(Scheme.size()) - 1;
    }
    // A push button of the window by its name: the palette's, e.g. "NotButton". A palette
    // button's element is then placed by a click on the view, the way a user does, at the next
    // of the places (20, 30), (30, 40) … (100, 110) in turn.
    void Click(const char* Name) const {
        QPushButton* B = Button(Name);
        QVERIFY2(B, Name);
        QTest::mouseClick(B, Qt::LeftButton);
        if (F && F->Placing()) {
            const QPoint P(NewItemX, NewItemY);
            if (NewItemX < 100 && NewItemY < 100) {
                NewItemX += 10;
                NewItemY += 10;
            } else {
                NewItemX = 20;
                NewItemY = 30;
            }
            Move(P);
            Click(P);
        }
    }
    // A tool bar button by its name, e.g. "SimulateActionButton".
    void ClickTool(const char* Name) const {
        auto* B = F->findChild<QToolButton*>(Name);
        QVERIFY2(B, Name);
        QTest::mouseClick(B, Qt::LeftButton);
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) const { QTest::keyClick(F, K, M); }

    // ---- the mouse on the view -------------------------------------------------------------

    void Press(QPoint P, Qt::KeyboardModifiers M = Qt::NoModifier, Qt::MouseButton B = Qt::LeftButton) const {
        if (!PlainMouseEvents) return QTest::mousePress(View(), B, M, P);
        QMouseEvent E(QEvent::MouseButtonPress, P, View()->mapToGlobal(P), B, B, M);
        QApplication::sendEvent(View(), &E);
    }
    void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton) const {
        if (!PlainMouseEvents) return QTest::mouseRelease(View(), B, Qt::NoModifier, P);
        QMouseEvent E(QEvent::MouseButtonRelease, P, View()->mapToGlobal(P), B, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &E);
    }
    // A move with these buttons held.
    void Move(QPoint P, Qt::MouseButtons Buttons = Qt::NoButton) const {
        QMouseEvent E(QEvent::MouseMove, P, View()->mapToGlobal(P), Qt::NoButton, Buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &E);
    }
    void Click(QPoint P, Qt::KeyboardModifiers M = Qt::NoModifier) const {
        Press(P, M);
        Release(P);
    }
    void Drag(QPoint From, QPoint To) const {
        Press(From);
        Move((From + To) / 2, Qt::LeftButton);
        Move(To, Qt::LeftButton);
        Release(To);
    }
    // The double-click event alone, as Qt sends it after a press and release and before the
    // second release.
    void SendDoubleClick(QPoint P) const {
        QMouseEvent E(QEvent::MouseButtonDblClick, P, View()->mapToGlobal(P), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(View(), &E);
    }
    // A double click on element I, as the user gives it: press, release, double click, release.
    void DoubleClick(int32_t I) const {
        const QPoint P = BodyCentre(I);
        Click(P);
        SendDoubleClick(P);
        Release(P);
    }
    // Names element I through its dialog, opened by a double click, the way a user does; a gate's
    // output is inverted when Invert.
    void Name(int32_t I, const QString& Text, bool Invert = false) const {
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            W->findChild<QLineEdit*>("NameEdit")->setText(Text);
            if (auto* G = qobject_cast<TGateForm*>(W)) G->InversionBox->setChecked(Invert);
            for (QPushButton* P : W->findChildren<QPushButton*>())
                if (P->text() == "OK") return ClickLater(P);
        });
        DoubleClick(I);
        QTRY_VERIFY(Script.Done());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }
    void Wheel(int Delta, Qt::KeyboardModifiers M = Qt::NoModifier, QPoint P = QPoint(300, 300)) const {
        QWheelEvent E(P, View()->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton, M,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &E);
    }
    // The context menu event alone.
    void SendContextMenu(QPoint P) const {
        QContextMenuEvent E(QContextMenuEvent::Mouse, P, View()->mapToGlobal(P));
        QApplication::sendEvent(View(), &E);
    }
    // The context menu at P, with the press point a right press there leaves.
    void ContextMenuAt(QPoint P) const {
        F->MousePressedX = P.x();
        F->MousePressedY = P.y();
        SendContextMenu(P);
    }
};

} // namespace kelvo::test
