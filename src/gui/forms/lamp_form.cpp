// SPDX-License-Identifier: GPL-3.0-or-later
#include "lamp_form.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "core/elements/lamp.h"
#include "core/records/colour_text.h"
#include "gui/qt_canvas.h"

namespace kelvo {

namespace {
// The twenty basic colours of the colour table, clBlack to clMedGray.
const char* const BasicColors[] = {"clBlack",  "clMaroon",     "clGreen",   "clOlive",   "clNavy",
                                   "clPurple", "clTeal",       "clGray",    "clSilver",  "clRed",
                                   "clLime",   "clYellow",     "clBlue",    "clFuchsia", "clAqua",
                                   "clWhite",  "clMoneyGreen", "clSkyBlue", "clCream",   "clMedGray"};

std::optional<int32_t> RunColorDialog(QWidget* Parent, int32_t Current) {
    // Qt keeps 16 custom colours: the first 16 basic colours go there, the last four take the
    // last four places of the standard palette.
    const int Custom = QColorDialog::customCount();
    for (int I = 0; I < 20; ++I) {
        int32_t V = 0;
        TryStringToColor(BasicColors[I], V);
        if (I < Custom)
            QColorDialog::setCustomColor(I, ToQColor(V));
        else
            QColorDialog::setStandardColor(48 - (20 - I), ToQColor(V));
    }
    QColor C = QColorDialog::getColor(ToQColor(Current), Parent);
    if (!C.isValid()) return std::nullopt;
    return FromQColor(C);
}
} // namespace

TColorShape::TColorShape(QWidget* Parent) : QFrame(Parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(60, 24);
    setCursor(Qt::PointingHandCursor);
}

void TColorShape::SetFillColor(int32_t C) {
    Color = C;
    QPalette P = palette();
    P.setColor(QPalette::Window, ToQColor(C));
    setPalette(P);
}

void TColorShape::mousePressEvent(QMouseEvent* E) {
    if (E->button() == Qt::LeftButton) emit Pressed();
    QFrame::mousePressEvent(E);
}

TLampForm::TLampForm(QWidget* Parent) : TElementForm(tr("Лампочка"), Parent) {
    Label1 = Child<QLabel>("Label1", tr("Цвет:"));
    Shape1 = Child<TColorShape>("Shape1");
    Label2 = Child<QLabel>("Label2", tr("Текст"));
    Edit1 = Child<QLineEdit>("Edit1");
    Label3 = Child<QLabel>("Label3", tr("Шрифт"));
    SpinEdit1 = Child<QSpinBox>("SpinEdit1");
    SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    QHBoxLayout* Buttons = ButtonRow(BitBtn1, BitBtn2, "BitBtn1", "BitBtn2");
    auto* Grid = new QGridLayout;
    Grid->addWidget(Label1, 0, 0);
    Grid->addWidget(Shape1, 0, 1);
    Grid->addWidget(Label2, 1, 0, 1, 2);
    Grid->addWidget(Edit1, 2, 0, 1, 2);
    Grid->addWidget(Label3, 3, 0);
    Grid->addWidget(SpinEdit1, 3, 1);
    auto* L = new QVBoxLayout(this);
    AddNameField(L, "NameLabel");
    L->addLayout(Grid);
    L->addLayout(Buttons);
    ColorDialog1 = [this](int32_t Current) { return RunColorDialog(this, Current); };
    connect(Shape1, &TColorShape::Pressed, this, &TLampForm::Shape1MouseDown);
}

int TLampForm::Execute(int32_t ItemNum) {
    auto* L = Open<TLamp>(ItemNum);
    if (!L) return QDialog::Rejected;
    NameEdit->setText(QString::fromStdString(L->ItemName));
    Shape1->SetFillColor(L->Color);
    Edit1->setText(QString::fromStdString(L->Text));
    SpinEdit1->setValue(L->FontSize);
    return exec();
}

void TLampForm::Shape1MouseDown() {
    if (std::optional<int32_t> C = ColorDialog1(Shape1->FillColor())) Shape1->SetFillColor(*C);
}

void TLampForm::OkBtnClick() {
    // ";" ends the text's field in the record.
    if (!NameAccepted() || !TextAccepted(Edit1->text(), ";", tr("Текст лампы")))
        return; // stays open, nothing changed
    if (auto* L = Element<TLamp>()) {
        WriteName(L);
        L->Color = Shape1->FillColor();
        L->Text = Edit1->text().toStdString();
        L->FontSize = SpinEdit1->value();
    }
    accept();
}

} // namespace kelvo
