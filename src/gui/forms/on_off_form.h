// Property dialog of the on/off source: its name and the level it outputs when on.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo {

class TOnOffForm : public QDialog {
    Q_OBJECT
public:
    explicit TOnOffForm(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    int32_t Item = -1;
    QLabel* Label1;
    QLineEdit* NameEdit;
    QLabel* Label2;
    QDoubleSpinBox* LevelEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

private:
    void OkBtnClick();
};

} // namespace kelvo
