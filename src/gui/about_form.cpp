// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_form.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <chrono>
#include <limits>
#include <random>

#include "support/app_version.h"

namespace kelvo {

const char* const Words[WordsCount] = {
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Век живи — век учись."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Ученье — свет, а неученье — тьма."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Повторение — мать учения."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Не ошибается тот, кто ничего не делает."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Тише едешь — дальше будешь."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Семь раз отмерь — один раз отрежь."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Дорогу осилит идущий."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Терпение и труд всё перетрут."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Доброе слово и кошке приятно."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Делу время, потехе час."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Знание — сила."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Кто ищет, тот всегда найдёт."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Не боги горшки обжигают."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Глаза боятся, а руки делают."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Умный гору обойдёт."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Лучше поздно, чем никогда."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Без труда не выловишь и рыбку из пруда."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Слово — серебро, молчание — золото."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Сделал дело — гуляй смело."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Поспешишь — людей насмешишь."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Учиться никогда не поздно."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Добро помни, а зло забывай."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "На ошибках учатся."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Не откладывай на завтра то, что можно сделать сегодня."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Какова работа, такова и плата."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Мир не без добрых людей."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Хочешь быть умным — научись разумно спрашивать."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Один ум хорошо, а два лучше."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Кто хочет много знать, тому надо мало спать."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Грамоте учиться — всегда пригодится."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Красна птица пером, а человек — умом."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Маленькое дело лучше большого безделья."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Добрые дела красят человека."),
    QT_TRANSLATE_NOOP("kelvo::TAboutForm", "Не стыдно не знать, стыдно не учиться."),
};

void TClickLabel::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(Event);
}

namespace {
// An arrow pointing left or right, drawn in code.
QPixmap Arrow(bool Right) {
    QPixmap P(32, 24);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setBrush(QColor(0, 0, 128));
    G.setPen(Qt::NoPen);
    QPolygon Poly;
    if (Right)
        Poly << QPoint(4, 8) << QPoint(18, 8) << QPoint(18, 2) << QPoint(30, 12) << QPoint(18, 22)
             << QPoint(18, 16) << QPoint(4, 16);
    else
        Poly << QPoint(28, 8) << QPoint(14, 8) << QPoint(14, 2) << QPoint(2, 12) << QPoint(14, 22)
             << QPoint(14, 16) << QPoint(28, 16);
    G.drawPolygon(Poly);
    return P;
}

TClickLabel* Link(QWidget* Parent, const char* Name, const QString& Url) {
    auto* L = new TClickLabel(Url, Parent);
    L->setObjectName(Name);
    L->setCursor(Qt::PointingHandCursor);
    QFont F = L->font();
    F.setUnderline(true);
    L->setFont(F);
    L->setStyleSheet("color: palette(link);");
    return L;
}
} // namespace

TAboutForm::TAboutForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(tr("О программе"));
    setMinimumSize(373, 327);
    const auto V = AppVersion();
    Label1 = new QLabel(QString("Kelvo %1.%2.%3.%4").arg(V[0]).arg(V[1]).arg(V[2]).arg(V[3]), this);
    Label1->setObjectName("Label1");
    QFont Title = Label1->font();
    Title.setBold(true);
    Title.setPointSizeF(Title.pointSizeF() * 1.5);
    Label1->setFont(Title);
    Label2 = new QLabel(tr("Редактор и симулятор цифровых схем. Разработчики: команда Kelvo"), this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    DatesLabel = new QLabel(tr("Годы разработки: 2026"), this);
    DatesLabel->setObjectName("DatesLabel");
    LicenseLabel = new QLabel(tr("Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later). "
                                 "Программа распространяется без каких-либо гарантий."),
                              this);
    LicenseLabel->setObjectName("LicenseLabel");
    LicenseLabel->setWordWrap(true);
    Label3 = Link(this, "Label3", tr("https://ru.wikipedia.org/wiki/Логический_вентиль"));
    Label5 = Link(this, "Label5", tr("https://ru.wikipedia.org/wiki/Нейронная_сеть"));
    Label4 = new QLabel(tr("Мудрые мысли"), this);
    Label4->setObjectName("Label4");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setBackgroundRole(QPalette::Button);
    Memo1->setStyleSheet("background-color: palette(button);");
    Image1 = new TClickLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(Arrow(false));
    Image1->setCursor(Qt::PointingHandCursor);
    Image2 = new TClickLabel(this);
    Image2->setObjectName("Image2");
    Image2->setPixmap(Arrow(true));
    Image2->setCursor(Qt::PointingHandCursor);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);

    auto* G = new QGridLayout(this);
    G->addWidget(Label1, 0, 0, 1, 3);
    G->addWidget(Label2, 1, 0, 1, 3);
    G->addWidget(DatesLabel, 2, 0, 1, 3);
    G->addWidget(LicenseLabel, 3, 0, 1, 3);
    G->addWidget(Label3, 4, 0, 1, 3);
    G->addWidget(Label5, 5, 0, 1, 3);
    G->addWidget(Label4, 6, 0, 1, 3);
    G->addWidget(Memo1, 7, 0, 1, 3);
    G->setRowStretch(7, 1);
    G->addWidget(Image1, 8, 0, Qt::AlignLeft);
    G->addWidget(BitBtn1, 8, 1, Qt::AlignHCenter);
    G->addWidget(Image2, 8, 2, Qt::AlignRight);

    ShowCounters.assign(WordsCount, 0);
    auto Engine = std::make_shared<std::mt19937>(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random = [Engine](int32_t N) { return std::uniform_int_distribution<int32_t>(0, N - 1)(*Engine); };
    OpenUrl = [](const QString& Url) { QDesktopServices::openUrl(QUrl(Url)); };

    connect(Image1, &TClickLabel::clicked, this, &TAboutForm::PrevBtnClick);
    connect(Image2, &TClickLabel::clicked, this, &TAboutForm::NextBtnClick);
    connect(Label3, &TClickLabel::clicked, this, [this] { Label3Click(Label3); });
    connect(Label5, &TClickLabel::clicked, this, [this] { Label3Click(Label5); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::showEvent(QShowEvent* Event) {
    FormShow();
    QDialog::showEvent(Event);
}

void TAboutForm::FormShow() {
    History.clear();
    HistoryPointer = -1;
    ShowNext();
}

void TAboutForm::ShowWords(int32_t N) {
    Memo1->setPlainText(tr(Words[N]));
}

void TAboutForm::ShowNext() {
    if (HistoryPointer < static_cast<int32_t>(History.size()) - 1) {
        ++HistoryPointer;
        ShowWords(History[HistoryPointer]);
        return;
    }
    int32_t MinShows = std::numeric_limits<int32_t>::max();
    for (int32_t C : ShowCounters)
        MinShows = C < MinShows ? C : MinShows;
    int32_t WordsNum = 0;
    do
        WordsNum = Random(WordsCount);
    while (ShowCounters[WordsNum] != MinShows);
    ++ShowCounters[WordsNum];
    History.push_back(WordsNum);
    HistoryPointer = static_cast<int32_t>(History.size()) - 1;
    ShowWords(WordsNum);
}

void TAboutForm::PrevBtnClick() {
    if (HistoryPointer <= 0) return;
    --HistoryPointer;
    ShowWords(History[HistoryPointer]);
}

void TAboutForm::Label3Click(TClickLabel* Sender) {
    OpenUrl(Sender->text());
}

} // namespace kelvo
