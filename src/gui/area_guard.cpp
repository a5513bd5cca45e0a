#include "area_guard.h"

#include <QApplication>
#include <QMouseEvent>

#include "core/area_index.h"
#include "core/scheme.h"

namespace kelvo {

namespace {

// Presses, releases, keys, wheels, drops and drags may move, resize, add or remove elements,
// in the view or through a dialog or menu; moving the pointer with no button held does not,
// save while a bus follows it.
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
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(Event)->buttons() != Qt::NoButton || NewBus)
                SchemeGeometryChanged();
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
