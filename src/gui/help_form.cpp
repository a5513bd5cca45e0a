// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_form.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/elements/bus.h"
#include "core/elements/item_factory.h"
#include "core/elements/neural_net.h"
#include "core/model/item.h"
#include "gui/language.h"
#include "gui/qt_canvas.h"

// The pages live in the static GUI library, whose resources the program must ask for.
static void InitHelpResources() {
    static const bool Done = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)Done;
}

namespace kelvo {

namespace {
// The manual in the program's language: the English pages are in en/ beside the Russian ones.
QString HelpFolder() {
    return CurrentLanguage() == TLanguage::English ? QStringLiteral("qrc:/help/en/")
                                                   : QStringLiteral("qrc:/help/");
}
QUrl Contents() {
    return QUrl(HelpFolder() + QStringLiteral("index.html"));
}
} // namespace

QUrl KindHelpPage(const char* Keyword) {
    InitHelpResources();
    return QUrl(HelpFolder() + QStringLiteral("kind_%1.html").arg(QString::fromUtf8(Keyword)));
}

QImage DrawKindPicture(const QString& Keyword) {
    std::unique_ptr<TItem> E = CreateItem(Keyword.toStdString());
    if (!E) return {};
    // A net gets its size when it is built in a scheme; the picture shows the frame of a small one.
    if (auto* Net = dynamic_cast<TNeuralNet*>(E.get())) {
        Net->TheWidth = 280;
        Net->TheHeight = 150;
    }
    // A bus is drawn along its route: a run and a turn.
    if (auto* Bus = dynamic_cast<TBus*>(E.get())) {
        Bus->Segments.push_back({stHorizontal, 100, 0});
        Bus->Segments.push_back({stVertical, 0, 40});
    }
    // Drawn on the global view state, which is put back afterwards.
    const double OldScale = Scale;
    const int32_t OldDX = SchemeDX, OldDY = SchemeDY;
    Scale = 1.5;
    SchemeDX = SchemeDY = 0;
    QImage Measure(1, 1, QImage::Format_ARGB32);
    QPainter MP(&Measure);
    TQtCanvas MC(MP);
    const double W = std::max(10, E->Width(MC)), H = std::max(10, E->Height(MC));
    MP.end();
    // Room for the pins on both sides and the name below.
    constexpr double Margin = 16;
    E->TheX = Margin;
    E->TheY = Margin / 2;
    QImage Image(static_cast<int>(std::ceil((W + 2 * Margin) * Scale)),
                 static_cast<int>(std::ceil((H + 1.5 * Margin) * Scale)), QImage::Format_ARGB32);
    Image.fill(Qt::white);
    {
        QPainter P(&Image);
        P.setRenderHint(QPainter::Antialiasing);
        TQtCanvas C(P);
        E->Draw(C);
    }
    Scale = OldScale;
    SchemeDX = OldDX;
    SchemeDY = OldDY;
    return Image;
}

QVariant THelpBrowser::loadResource(int Type, const QUrl& Name) {
    if (Type == QTextDocument::ImageResource && Name.scheme() == "kind") {
        const QImage I = DrawKindPicture(Name.path());
        if (!I.isNull()) return I;
    }
    return QTextBrowser::loadResource(Type, Name);
}

THelpForm::THelpForm(QWidget* Parent) : QDialog(Parent) {
    InitHelpResources();
    setObjectName("HelpForm");
    setWindowTitle(tr("Справка Kelvo"));
    setModal(false);
    Browser = new THelpBrowser(this);
    Browser->setObjectName("HelpBrowser");
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(false);
    BackBtn = new QPushButton(tr("Назад"), this);
    BackBtn->setObjectName("BackBtn");
    ForwardBtn = new QPushButton(tr("Вперёд"), this);
    ForwardBtn->setObjectName("ForwardBtn");
    HomeBtn = new QPushButton(tr("Содержание"), this);
    HomeBtn->setObjectName("HomeBtn");
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);
    connect(BackBtn, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardBtn, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(HomeBtn, &QPushButton::clicked, this, [this] { Browser->setSource(Contents()); });
    connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(tr("Справка Kelvo — ") + Browser->documentTitle()); });
    auto* Row = new QHBoxLayout;
    Row->addWidget(BackBtn);
    Row->addWidget(ForwardBtn);
    Row->addWidget(HomeBtn);
    Row->addStretch();
    auto* L = new QVBoxLayout(this);
    L->addLayout(Row);
    L->addWidget(Browser, 1);
    resize(640, 560);
}

void THelpForm::ShowPage(const QUrl& Page) {
    Browser->setSource(Page.isEmpty() ? Contents() : Page);
    show();
    raise();
    activateWindow();
}

} // namespace kelvo
