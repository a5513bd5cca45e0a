// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus_line_form.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

namespace kelvo {

namespace {
// Keeps the list stretched with the window and the buttons at its top right corner.
class TAnchors : public QObject {
  public:
    TAnchors(TSelectInputForm* TheForm) : QObject(TheForm), Form(TheForm) { Form->installEventFilter(this); }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == Form && Event->type() == QEvent::Resize) {
            const int W = Form->width(), H = Form->height();
            Form->InputsBox->setGeometry(16, 16, W - 16 - (343 - 240), H - 16 - (314 - 296));
            Form->OkBtn->move(W - (343 - 256), 16);
            Form->CancelBtn->move(W - (343 - 256), 56);
        }
        return false;
    }

  private:
    TSelectInputForm* Form;
};
} // namespace

TSelectInputForm::TSelectInputForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("SelectInputForm");
    setWindowTitle(tr("Выбор линии"));
    resize(343, 314);
    InputsBox = new QListWidget(this);
    InputsBox->setObjectName("InputsBox");
    InputsBox->setGeometry(16, 16, 224, 280);
    QDialogButtonBox Standard(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    OkBtn = new QPushButton(Standard.button(QDialogButtonBox::Ok)->text(), this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(256, 16, 75, 30);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(Standard.button(QDialogButtonBox::Cancel)->text(), this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(256, 56, 75, 30);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        OkBtnClick();
        accept();
    });
    // QDialog answers Escape with reject, which is the Cancel result.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    new TAnchors(this);
    FormCreate();
}

bool TSelectInputForm::Execute(const std::vector<std::string>& Lines) {
    FillInputsList(Lines);
    return exec() == QDialog::Accepted;
}

void TSelectInputForm::FillInputsList(const std::vector<std::string>& Lines) {
    InputsBox->clear();
    for (const std::string& L : Lines)
        InputsBox->addItem(QString::fromStdString(L));
    if (InputsBox->count() > 0) InputsBox->setCurrentRow(0);
}

int32_t TSelectInputForm::SelectedInput() const {
    return InputsBox->currentItem() ? InputsBox->currentRow() : -1;
}

bool TBusDialogs::ChooseLine(const std::vector<std::string>& Lines, int32_t& Chosen) {
    if (!SelectInputForm || !SelectInputForm->Execute(Lines)) return false;
    Chosen = SelectInputForm->SelectedInput();
    return Chosen >= 0;
}

} // namespace kelvo
