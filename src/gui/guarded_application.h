// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's application object: a failure thrown out of an event handler is reported and the
// program goes on, instead of ending it with the unsaved work in its windows.
#pragma once

#include <QApplication>

namespace kelvo {

class TGuardedApplication : public QApplication {
  public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
    // How many failures were caught (for tests).
    int CaughtFailures() const { return FCaught; }

  private:
    int FCaught = 0;
};

// Reports a failure that reached the event loop: logged where the log can take it, and shown.
void ReportUncaughtFailure(const std::string& What);

} // namespace kelvo
