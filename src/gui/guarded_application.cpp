// SPDX-License-Identifier: GPL-3.0-or-later
#include "guarded_application.h"

#include <exception>
#include <new>

#include "gui/error_message.h"
#include "support/log_files.h"
#include "support/visible_text.h"

namespace kelvo {

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::bad_alloc&) {
        ++FCaught;
        ReportUncaughtFailure("not enough memory");
    } catch (const std::exception& E) {
        ++FCaught;
        ReportUncaughtFailure(E.what());
    } catch (...) {
        ++FCaught;
        ReportUncaughtFailure("unknown failure");
    }
    return false;
}

void ReportUncaughtFailure(const std::string& What) {
    const QString Text = QCoreApplication::translate("GuardedApplication", "Команда не выполнена: %1")
                             .arg(QString::fromStdString(VisibleText(What, 400)));
    // The failure may be the log itself (a full disk): then the text is only shown.
    try {
        ShowError(Text, emModal, emNoStopTimers);
        return;
    } catch (...) {
    }
    try {
        ShowAlert(Text);
    } catch (...) {
    }
}

} // namespace kelvo
