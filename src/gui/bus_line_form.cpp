#include "bus_line_form.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include "core/elements/bus.h"

namespace kelvo {

namespace {
// Keeps the list stretched with the window and the buttons at its top right corner.
class TAnchors : public QObject {
  public:
    TAnchors(TSelectInputForm* Form) : QObject(Form), Form(Form) { Form->installEventFilter(this); }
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
    setWindowTitle("Выбор линии");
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

bool TSelectInputForm::Execute(TBus& TheBus, int32_t ExceptOf) {
    Bus = &TheBus;
    FillInputsList(ExceptOf);
    return exec() == QDialog::Accepted;
}

void TSelectInputForm::FillInputsList(int32_t ExceptOf) {
    InputsBox->clear();
    if (!Bus) return;
    for (size_t I = 0; I < Bus->Inputs.size(); ++I)
        if (static_cast<int32_t>(I) != ExceptOf)
            InputsBox->addItem(QString::fromStdString(Bus->Inputs[I].Name));
    if (InputsBox->count() > 0) InputsBox->setCurrentRow(0);
}

int32_t TSelectInputForm::SelectedInput() const {
    const QListWidgetItem* Item = InputsBox->currentItem();
    if (!Bus || !Item) return -1;
    return Bus->InputWithName(Item->text().toStdString());
}

bool TBusDialogs::SelectBusInput(TBus& Bus, int32_t ExceptOf, int32_t& Line) {
    if (!SelectInputForm || !SelectInputForm->Execute(Bus, ExceptOf)) return false;
    Line = SelectInputForm->SelectedInput();
    return Line >= 0;
}

} // namespace kelvo
