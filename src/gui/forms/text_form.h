// Property dialog of the text label: its text and font size.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelvo {

class TTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextForm(QWidget* Parent = nullptr);
    int Execute(int32_t ItemNum);

    int32_t Item = -1;
    QLineEdit* Edit1;
    QLabel* Label1;
    QSpinBox* SpinEdit1;
    QPushButton* OkBtn;
    QPushButton* BitBtn2;

private:
    void OkBtnClick();
};

} // namespace kelvo
