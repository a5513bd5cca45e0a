// SPDX-License-Identifier: GPL-3.0-or-later
// Acts on modal windows as they come up, for every GUI suite: the next one (OnModal), the dialog
// whose exec() has just started (WhenModal, WhileOpen), or each in order, recording what each one
// said (TModalScript), or every one while it lasts (TModalWatch).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace kelvo::test {

// Runs Action on the next modal window once it shows.
void OnModal(std::function<void(QWidget*)> Action);

// Runs Act on the modal dialog once its exec() has started; fails when none is open.
void WhenModal(std::function<void(QDialog*)> Act);

// Runs Act once D's modal loop has started; a dialog left open afterwards is rejected so that a
// failing check cannot hang the test.
void WhileOpen(QDialog& D, std::function<void()> Act);
// The same around Exec, which opens D; answers what Exec answers.
int WhileOpen(QDialog& D, const std::function<void()>& Act, const std::function<int()>& Exec);

// Runs Act on the first modal widget of type T once it is open; polls, because a long run (a
// training) processes events and timers long before the box it ends with appears.
template <class T> void WhenOpen(std::function<void(T*)> Act) {
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Act] {
        if (auto* W = qobject_cast<T*>(QApplication::activeModalWidget())) {
            Poll->stop();
            Poll->deleteLater();
            Act(W);
        }
    });
    Poll->start();
}

// Clicks B from the event loop: a click that opens a window of its own must not run inside the
// step that asked for it.
void ClickLater(QAbstractButton* B);

// For its lifetime, runs Act on every modal window that is up when it polls.
class TModalWatch {
  public:
    explicit TModalWatch(std::function<void(QWidget*)> Act, int IntervalMs = 5);
    TModalWatch(const TModalWatch&) = delete;
    TModalWatch& operator=(const TModalWatch&) = delete;
    // A pause while another driver answers, and the watch again at its interval.
    void Stop() { Poll.stop(); }
    void Start() { Poll.start(); }
    bool Active() const { return Poll.isActive(); }

  private:
    QTimer Poll;
};

class TModalScript {
  public:
    using TAct = std::function<void(QWidget*)>;
    TModalScript();
    TModalScript(const TModalScript&) = delete;
    TModalScript& operator=(const TModalScript&) = delete;

    void Then(TAct A);
    // Clicks the button with this caption of a question box.
    void Answer(const QString& Caption);
    // Closes the error window; its message goes to Said where given.
    void Acknowledge(QString* Said = nullptr);
    bool Done() const { return Acts.empty(); }
    QStringList Seen;

  private:
    static QString Describe(QWidget* W);
    QTimer Poll;
    std::deque<TAct> Acts;
    bool Busy = false;
};

} // namespace kelvo::test
