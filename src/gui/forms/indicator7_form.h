// Property dialog of the seven-segment indicator: its name.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo {

class TIndicator7Form : public QDialog {
    Q_OBJECT
public:
    explicit TIndicator7Form(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    int32_t Item = -1;
    QLabel* Label2;
    QLineEdit* NameEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

private:
    void OkBtnClick();
};

} // namespace kelvo
