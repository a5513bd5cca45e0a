// SPDX-License-Identifier: GPL-3.0-or-later
#include "area_guard.h"

#include <QApplication>
#include <QEvent>

#include "core/area_index.h"
#include "core/pass.h"
#include "core/scheme.h"

namespace kelvo {

namespace {

// Presses, releases, keys, wheels and drops may move, resize, add or remove elements, in the
// view or through a dialog or menu. Moving the pointer does not, save while a bus follows it:
// a drag moves elements through MoveBy, which counts the change itself, so that a drag step
// costs one rebuild (for the paint after it), not two.
class TAreaGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            SchemeGeometryChanged();
            // The run leaves pin values in its plan; whatever handles this input sees them in
            // the elements.
            SyncPinValues();
            break;
        case QEvent::MouseMove:
            if (NewBus) SchemeGeometryChanged();
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

void InstallAreaGuard() {
    static TAreaGuard* Guard = nullptr;
    if (Guard || !qApp) return;
    Guard = new TAreaGuard(qApp);
    qApp->installEventFilter(Guard);
}

} // namespace kelvo
