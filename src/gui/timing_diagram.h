// SPDX-License-Identifier: GPL-3.0-or-later
// "Временная диаграмма": the signals the user picks over the passes the history keeps, one track a
// signal (square waves for 0/1 values, steps for others), a time axis in passes and seconds, zoom,
// scrolling, a cursor with the values at its pass, exports (CSV, image, VCD), and the look back
// ("Просмотр прошлого") that paints the whole scheme with the values of the cursor's pass.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/simulation/history.h"

class QAction;
class QCheckBox;
class QPainter;
class QLabel;
class QPushButton;
class QScrollBar;
class QShortcut;
class QTimer;

namespace kelvo {

class TMainForm;
class TTimingDiagram;

// Passes are 0.1 s of simulated time each.
constexpr double SecondsPerPass = 0.1;

class TTimingTracks : public QWidget {
    Q_OBJECT
  public:
    explicit TTimingTracks(TTimingDiagram* Diagram);
    static constexpr int NameWidth = 150;
    static constexpr int AxisHeight = 26;
    static constexpr int TrackHeight = 30;
    // The pass under pixel X of the track area (clamped to the kept passes).
    uint32_t PassAt(int X) const;
    int XOf(double Pass) const;
    // Draws passes From..To at Ppp pixels a pass over Size: what the widget shows, or an export.
    void Paint(QPainter& P, uint32_t From, uint32_t To, double Ppp, QSize Size) const;

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

  private:
    TTimingDiagram* FDiagram;
};

class TTimingDiagram : public QWidget {
    Q_OBJECT
  public:
    explicit TTimingDiagram(TMainForm* Main);
    ~TTimingDiagram() override;

    // The signals shown; elements follow edits of the scheme (a removed element's signals go).
    std::vector<TSignal> Signals;
    int CurrentTrack = -1;
    double PixelsPerPass = 8;
    uint32_t ViewFirst = 0;
    uint32_t CursorPass = 0;

    void AddSignals(const std::vector<TSignal>& More);
    // The signals of the elements selected in the scheme.
    void AddSelectedElements();
    // The signals of elements picked from a list of every element with pins.
    void AddFromList();
    void RemoveCurrentTrack();
    void ZoomIn();
    void ZoomOut();
    void SetCursorPass(uint32_t Pass);
    // Passes shown in the track area.
    uint32_t VisiblePasses() const;
    uint32_t ViewLast() const;
    // Follows the history: new passes, a new run, edits of the scheme.
    void Refresh();
    // The keys of the diagram: arrows move the cursor, + and - zoom, Delete removes the current
    // track, Escape ends the look back. False for any other key.
    bool HandleKey(int Key);

    // The look back: while on, the scheme shows the values of the cursor's pass, the run timer
    // waits and every command and mouse editing of the main window are disabled.
    void SetLookBack(bool On);
    bool LookingBack() const { return FLookBack; }

    // Exports; each answers "Ok" or the reason in Russian.
    QString ExportCsv(const QString& File);   // every pass the history keeps, of every track
    QString ExportImage(const QString& File); // the tracks as drawn, every kept pass (png or svg)
    // The size of that image and the pixels a pass it draws at.
    QSize HistoryImageSize(double& Ppp) const;
    QString ExportVcd(const QString& File); // every kept pass of every track

    // The save dialog (caption, filter); an empty answer cancels. Replaceable for tests.
    std::function<QString(const QString&, const QString&)> ChooseSaveFile;
    // Element indices picked from the list; replaceable for tests.
    std::function<std::vector<int32_t>()> ChooseElements;

    TTimingTracks* Tracks;
    QScrollBar* TimeScroll;
    QLabel* CursorLabel;
    QCheckBox* LookBackBox;
    QPushButton *AddSelectedBtn, *AddListBtn, *RemoveBtn, *ZoomInBtn, *ZoomOutBtn, *CsvBtn, *ImageBtn,
        *VcdBtn;

  protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

  private:
    struct TSaved {
        std::vector<double> Pins;
        std::vector<std::pair<QAction*, bool>> Actions;
        bool TimerWasActive = false;
    };
    void ShowPast();
    void RestorePins();
    void UpdateScroll();
    void UpdateCursorLabel();
    void FollowElements();
    void Export(const QString& Caption, const QString& Filter, QString (TTimingDiagram::*Do)(const QString&));

    TMainForm* FMain;
    QTimer* FPoll;
    QShortcut* FEscape;
    std::vector<uint64_t> FSerials; // the owner of each signal
    uint32_t FSeenLast = 0, FSeenFirst = 0;
    bool FDefaultsTaken = false;
    bool FLookBack = false;
    TSaved FSaved;
};

} // namespace kelvo
