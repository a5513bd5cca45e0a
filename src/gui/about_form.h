// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: title and version, the makers, and one wise thought at a time.
#pragma once

#include <QDialog>
#include <QLabel>

#include <functional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace kelvo {

constexpr int32_t WordsCount = 34;
extern const char* const Words[WordsCount];

// A label that reports presses, for the arrows and the links.
class TClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* Event) override;
};

class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* Parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* DatesLabel;
    QLabel* LicenseLabel;
    TClickLabel* Label3;
    TClickLabel* Label5;
    QLabel* Label4;
    QPlainTextEdit* Memo1;
    TClickLabel* Image1;
    TClickLabel* Image2;
    QPushButton* BitBtn1;

    // How often each quotation has been chosen in this run; survives reopening.
    std::vector<int32_t> ShowCounters;
    // Quotations shown since the box was last opened, and the one on screen.
    std::vector<int32_t> History;
    int32_t HistoryPointer = -1;

    // A uniformly random integer 0..N-1; replaceable for tests.
    std::function<int32_t(int32_t N)> Random;
    // Opens a web address; replaceable for tests.
    std::function<void(const QString& Url)> OpenUrl;

    void ShowNext();
    void NextBtnClick() { ShowNext(); }
    void PrevBtnClick();
    void Label3Click(TClickLabel* Sender);

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    void FormShow();
    void ShowWords(int32_t N);
};

} // namespace kelvo
